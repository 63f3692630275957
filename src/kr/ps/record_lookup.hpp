#pragma once

// Look-ups of the records that a policy record names, for the record checks
// (kr/ps/record_checks.hpp), which skip whatever names nothing stored: an
// index that its table does not hold, a variant that holds nothing.

#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/offset_vector.hpp"
#include "kr/dl/category_tags.hpp"
#include "kr/ps/conditions.hpp"
#include "kr/ps/features.hpp"
#include "kr/ps/record_errors.hpp"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace talvo::kr::ps
{

/// The stored record of `index` in `repository`'s table of T, or null when
/// the table does not hold it (a policy or a constructor repository alike).
template<typename T, typename R>
const zub::Data<T>* find_record(const R& repository, zub::Index<T> index)
{
    const auto& table = repository.template get_table<T>();
    return table.holds(index) ? &table[index] : nullptr;
}

/// The concrete feature that the feature handle `feature` names, or null.
template<typename R, typename F, typename X>
const zub::Data<ConcreteFeature<F, DlTag, X>>* find_concrete_feature(const R& repository, zub::Index<Feature<F, X>> feature)
{
    const auto* handle = find_record(repository, feature);
    if (!handle || !handle->variant.has_value())
    {
        return nullptr;
    }
    return find_record(repository, handle->variant.apply([](auto concrete) { return concrete; }));
}

/// Calls `visit` with the feature handle that the condition or effect
/// variant `atom` tests, unless a record on the way names nothing stored.
template<typename R, typename Atom, typename Visit>
void visit_atom_feature(const R& repository, zub::Index<Atom> atom, const Visit& visit)
{
    const auto* outer = find_record(repository, atom);
    if (!outer || !outer->variant.has_value())
    {
        return;
    }
    outer->variant.apply(
        [&](auto concrete)
        {
            const auto* inner = find_record(repository, concrete);
            if (!inner || !inner->variant.has_value())
            {
                return;
            }
            inner->variant.apply(
                [&](auto kind)
                {
                    if (const auto* record = find_record(repository, kind))
                    {
                        visit(record->feature);
                    }
                });
        });
}

namespace detail
{
template<typename T>
struct IsIndex : std::false_type
{
};
template<typename T>
struct IsIndex<zub::Index<T>> : std::true_type
{
};
template<typename T>
struct IsVector : std::false_type
{
};
template<typename T>
struct IsVector<zub::Vector<T>> : std::true_type
{
};
template<typename T>
struct IsVariant : std::false_type
{
};
template<typename... Ts>
struct IsVariant<zub::Variant<Ts...>> : std::true_type
{
};
}

/// Calls `visit` with every index that a record's field holds: the field
/// itself, the alternative a variant holds, the elements of a list, in
/// order. Fields of other types hold none.
template<typename Field, typename Visit>
void visit_indices(const Field& field, const Visit& visit)
{
    if constexpr (detail::IsIndex<Field>::value)
    {
        visit(field);
    }
    else if constexpr (detail::IsVariant<Field>::value)
    {
        if (field.has_value())
        {
            field.apply([&](const auto& alternative) { visit_indices(alternative, visit); });
        }
    }
    else if constexpr (detail::IsVector<Field>::value)
    {
        for (const auto& element : field)
        {
            visit_indices(element, visit);
        }
    }
}

/// `visit_indices` over every identifying field of `record`, in declared order.
template<typename Record, typename Visit>
void visit_record_indices(const Record& record, const Visit& visit)
{
    std::apply([&](const auto&... fields) { (visit_indices(fields, visit), ...); }, record.identifying_members());
}

/// "concept", "role", "boolean", "numerical": the word of a category in messages.
template<typename C>
inline constexpr std::string_view category_word_v = std::is_same_v<C, kr::dl::ConceptTag> ? "concept"
                                                    : std::is_same_v<C, kr::dl::RoleTag>  ? "role"
                                                    : std::is_same_v<C, kr::dl::BooleanTag>
                                                        ? "boolean"
                                                        : "numerical";

/// "concept feature", ..., "numerical feature": a feature kind X in messages.
template<typename X>
inline constexpr std::string_view feature_kind_words_v = std::is_same_v<X, kr::dl::ConceptTag> ? "concept feature"
                                                         : std::is_same_v<X, kr::dl::RoleTag>  ? "role feature"
                                                         : std::is_same_v<X, dl::BooleanFeature>
                                                             ? "boolean feature"
                                                             : "numerical feature";

/// Refuses `named`, a feature that a rule of the sketch or module `owner`
/// names, when `declared` (the owner's features of its kind) does not hold
/// it but holds another feature of its symbol, which the owner's text would
/// name instead (`throw_not_the_declared`).
template<typename R, typename F, typename X>
void check_named_feature(const R& repository, std::string_view owner, const zub::Vector<zub::Index<Feature<F, X>>>& declared, zub::Index<Feature<F, X>> named)
{
    if (std::find(declared.begin(), declared.end(), named) != declared.end())
    {
        return;
    }
    const auto* concrete = find_concrete_feature(repository, named);
    if (!concrete)
    {
        return;
    }
    for (const auto feature : declared)
    {
        if (const auto* other = find_concrete_feature(repository, feature); other && other->symbol.view() == concrete->symbol.view())
        {
            throw_not_the_declared(owner, feature_kind_words_v<X>, concrete->symbol.view());
        }
    }
}

}
