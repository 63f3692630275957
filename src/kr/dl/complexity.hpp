#pragma once

// Syntactic complexity: the number of constructor occurrences in a
// constructor's tree. Each kind counts one plus its children, a child shared
// by several parents once per occurrence; names, counts, polarities and
// objects count nothing. Families add kinds through `KindTraits` and child
// field types through `FieldComplexity`. A walk checks the room left on the
// thread's stack at each level, with the room that its outermost call makes.

#include "foundation/stack_room.hpp"
#include "kr/dl/concept_or_role.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/constructors.hpp"

#include <cstdint>
#include <tuple>
#include <type_traits>

namespace talvo::kr::dl
{

/// What a field of a record of family F adds to the record's complexity,
/// within the walk of `room`. Fields that are no constructor children add
/// nothing.
template<typename Field, typename F>
struct FieldComplexity
{
    static constexpr bool is_child = false;
    static std::uint64_t of(const BasicConstructorRepository<F>&, const Field&, const zub::StackRoom&) noexcept { return 0; }
};

template<typename F, typename C>
struct FieldComplexity<zub::Index<Constructor<F, C>>, F>
{
    static constexpr bool is_child = true;
    static std::uint64_t of(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> child, const zub::StackRoom& room);
};

/// A concept-or-role argument: the complexity of what it names; one that
/// holds nothing throws `std::runtime_error` "variant::apply: no value".
template<typename F>
struct FieldComplexity<ConceptOrRole<F>, F>
{
    static constexpr bool is_child = true;
    static std::uint64_t of(const BasicConstructorRepository<F>& repository, const ConceptOrRole<F>& child, const zub::StackRoom& room);
};

/// Whether records of kind K have constructor children.
template<typename K>
inline constexpr bool has_children_v = []<typename... Fields>(std::type_identity<std::tuple<Fields...>>)
{
    return (FieldComplexity<std::remove_cvref_t<Fields>, FamilyOf<K>>::is_child || ...);
}(std::type_identity<decltype(std::declval<const zub::Data<K>&>().identifying_members())> {});

/// The complexity of a kind view: 1 for a kind without children, without
/// reading the record; else 1 plus the complexities of its children, read
/// through the view's repository (look-up failures pass through), where the
/// thread's stack has room left for them (else `zub::StackExhausted`).
/// `room`: that of the walk under way, made on this thread; a call without
/// one begins a walk.
template<ConstructorKind K, typename F>
std::uint64_t syntactic_complexity(const ConstructorView<K, F>& view, const zub::StackRoom& room = zub::StackRoom())
{
    if constexpr (!has_children_v<K>)
    {
        return 1;
    }
    else
    {
        zub::require_stack_room(room);
        const auto& repository = view.get_repository();
        return std::apply([&](const auto&... fields)
                          { return (std::uint64_t { 1 } + ... + FieldComplexity<std::remove_cvref_t<decltype(fields)>, F>::of(repository, fields, room)); },
                          view.get_data().identifying_members());
    }
}

/// The complexity of the kind record that `kind` (a category record's
/// variant) names in `repository`; `std::runtime_error` "variant::apply: no
/// value" when it names none.
template<typename F, typename C>
std::uint64_t syntactic_complexity(const BasicConstructorRepository<F>& repository, const KindVariant<F, C>& kind, const zub::StackRoom& room = zub::StackRoom())
{
    return kind.apply([&](const auto& index) { return syntactic_complexity(view_of(repository, index), room); });
}

/// The complexity of a category handle: that of the kind its record names; a
/// record holding none throws `std::runtime_error` "variant::apply: no value".
template<typename F, typename C>
std::uint64_t syntactic_complexity(const ConstructorView<Constructor<F, C>, F>& view, const zub::StackRoom& room = zub::StackRoom())
{
    return syntactic_complexity<F, C>(view.get_repository(), view.get_data().variant, room);
}

template<typename F, typename C>
std::uint64_t FieldComplexity<zub::Index<Constructor<F, C>>, F>::of(const BasicConstructorRepository<F>& repository,
                                                                     zub::Index<Constructor<F, C>> child,
                                                                     const zub::StackRoom& room)
{
    return syntactic_complexity(view_of(repository, child), room);
}

template<typename F>
std::uint64_t FieldComplexity<ConceptOrRole<F>, F>::of(const BasicConstructorRepository<F>& repository, const ConceptOrRole<F>& child, const zub::StackRoom& room)
{
    return child.apply([&](const auto& handle) { return syntactic_complexity(view_of(repository, handle), room); });
}

}

/// Explicit instantiation of the complexity of family `Family`'s category
/// handles (and with them of its kinds), at global scope: a definition in the
/// family's text_form.cpp, a declaration (`Extern`: `extern`) here.
#define TALVO_KR_DL_COMPLEXITIES(Extern, Family) TALVO_KR_DL_FOR_EACH_CATEGORY(TALVO_KR_DL_CATEGORY_COMPLEXITY, Extern, Family)
#define TALVO_KR_DL_CATEGORY_COMPLEXITY(Extern, Family, C)                                                                                         \
    Extern template std::uint64_t talvo::kr::dl::syntactic_complexity(                                                                            \
        const talvo::kr::dl::ConstructorView<talvo::kr::dl::Constructor<Family, talvo::kr::dl::C>, Family>&, const zub::StackRoom&);              \
    Extern template std::uint64_t talvo::kr::dl::syntactic_complexity<Family, talvo::kr::dl::C>(const talvo::kr::dl::BasicConstructorRepository<Family>&, \
                                                                                               const talvo::kr::dl::KindVariant<Family, talvo::kr::dl::C>&,  \
                                                                                               const zub::StackRoom&);

TALVO_KR_DL_COMPLEXITIES(extern, talvo::kr::BaseFamilyTag)
TALVO_KR_DL_COMPLEXITIES(extern, talvo::kr::ExtFamilyTag)
TALVO_KR_DL_COMPLEXITIES(extern, talvo::kr::UnsFamilyTag)
