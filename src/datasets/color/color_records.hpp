#pragma once

#include "foundation/comparison.hpp"
#include "foundation/hash.hpp"

#include <cstdint>
#include <tuple>

namespace talvo::datasets
{

/// What an atom vertex of a state's object graph stands for.
enum class AtomRole : std::uint32_t
{
    STATE = 0,          ///< an atom that holds in the state
    POSITIVE_GOAL = 1,  ///< a goal atom that must hold
    NEGATIVE_GOAL = 2,  ///< a goal atom that must not hold
    FUNCTION_VALUE = 3, ///< a defined function term, its value its last argument
};

/// The initial colour of an atom vertex. The predicate is named by a number
/// that stands for its name, so equal names of different domains agree.
struct AtomColorRecord : zub::comparison::Mixin<AtomColorRecord>
{
    AtomRole role = AtomRole::STATE;
    std::uint32_t predicate = 0;
    std::uint32_t arity = 0;

    auto identifying_members() const { return std::tie(role, predicate, arity); }
};

/// Objects of a task are interchangeable; a domain constant keeps its name.
/// Values are leaf vertices of function values.
enum class ObjectKind : std::uint32_t
{
    TASK_OBJECT = 0,
    CONSTANT = 1,
    VALUE = 2,  ///< the value of a function term, named by its text
};

/// The initial colour of an object vertex: `name` is 0 for task objects and
/// the number of the constant's name or of the value's text otherwise.
struct ObjectColorRecord : zub::comparison::Mixin<ObjectColorRecord>
{
    ObjectKind kind = ObjectKind::TASK_OBJECT;
    std::uint32_t name = 0;

    auto identifying_members() const { return std::tie(kind, name); }
};

/// Records that are their own look-up key.
template<typename R>
struct FixedRecordLayout
{
    using Record = R;
    using Key = R;

    static std::uint64_t hash(const R& record) noexcept { return zub::Hash<R> {}(record); }
    static bool equal(const R& key, const R& record) noexcept { return key == record; }
    R store(const R& key) const noexcept { return key; }
    void clear() noexcept {}
};

}
