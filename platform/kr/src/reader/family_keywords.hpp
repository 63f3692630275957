#pragma once

// The keyword table of a description-logic family, made from its kind lists:
// each kind's keyword, category and argument slots (one per content field of
// its record), so that the reader knows every kind a family has.

#include "kr/dl/concept_or_role.hpp"
#include "kr/dl/constructors.hpp"
#include "kr/dl/family_kinds.hpp"
#include "reader/keyword_table.hpp"

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

namespace talvo::kr::dl
{

/// The reader's category of a category tag.
template<typename C>
inline constexpr reader::Category reader_category_v = reader::Category::Concept;
template<>
inline constexpr reader::Category reader_category_v<RoleTag> = reader::Category::Role;
template<>
inline constexpr reader::Category reader_category_v<BooleanTag> = reader::Category::Boolean;
template<>
inline constexpr reader::Category reader_category_v<NumericalTag> = reader::Category::Numerical;

/// The slot of a field type of family F's records.
template<typename Field, typename F>
struct FieldSlot;

template<typename F, typename C>
struct FieldSlot<zub::Index<Constructor<F, C>>, F>
{
    static constexpr reader::Slot slot = reader::child_slot(reader_category_v<C>);
};
template<typename F>
struct FieldSlot<ConceptOrRole<F>, F>
{
    static constexpr reader::Slot slot = reader::Slot::ConceptOrRole;
};
template<typename S, typename F>
struct FieldSlot<zub::Index<qel::formalism::Predicate<S>>, F>
{
    static constexpr reader::Slot slot = reader::Slot::Name;
};
template<typename F>
struct FieldSlot<ObjectIndex, F>
{
    static constexpr reader::Slot slot = reader::Slot::Name;
};
template<typename F>
struct FieldSlot<ObjectList, F>
{
    static constexpr reader::Slot slot = reader::Slot::Names;
};
template<typename F>
struct FieldSlot<std::uint32_t, F>
{
    static constexpr reader::Slot slot = reader::Slot::Number;
};
template<typename F>
struct FieldSlot<bool, F>
{
    static constexpr reader::Slot slot = reader::Slot::Truth;
};
/// A declaration (register or argument) is named.
template<typename D, typename F>
    requires is_declaration_v<D, F>
struct FieldSlot<zub::Index<D>, F>
{
    static constexpr reader::Slot slot = reader::Slot::Name;
};

/// The form of kind K: one slot per content field; a polarity the text hides
/// may be left out.
template<ConstructorKind K>
reader::Form form_of()
{
    using Fields = decltype(std::declval<zub::Data<K>&>().identifying_members());
    std::vector<reader::Slot> slots;
    [&slots]<std::size_t... I>(std::index_sequence<I...>)
    {
        (slots.push_back(FieldSlot<std::remove_cvref_t<std::tuple_element_t<I, Fields>>, FamilyOf<K>>::slot), ...);
    }(std::make_index_sequence<std::tuple_size_v<Fields>> {});
    if constexpr (hides_polarity_v<K>)
    {
        slots.back() = reader::Slot::OptionalTruth;
    }
    return { std::string(keyword_v<K>), reader_category_v<typename KindCategory<K>::category>, std::move(slots) };
}

/// The keyword table of family F: the forms of its kinds, category by
/// category in kind order.
template<typename F>
reader::KeywordTable make_keyword_table()
{
    reader::KeywordTable table;
    const auto add = [&table]<typename K>() { table.add(form_of<K>()); };
    zub::for_each_type(CategoryKinds<F, ConceptTag> {}, add);
    zub::for_each_type(CategoryKinds<F, RoleTag> {}, add);
    zub::for_each_type(CategoryKinds<F, BooleanTag> {}, add);
    zub::for_each_type(CategoryKinds<F, NumericalTag> {}, add);
    return table;
}

// The tables of the families, each compiled once with its interner
// (interner_<family>.cpp).
extern template reader::KeywordTable make_keyword_table<BaseFamilyTag>();
extern template reader::KeywordTable make_keyword_table<ExtFamilyTag>();
extern template reader::KeywordTable make_keyword_table<UnsFamilyTag>();

}
