#pragma once

// The Python classes of constructor kinds, written once for every family: per
// kind an Index, a Data and a View class on the foundation's recipe, named
// from the kind table (kind_names.hpp), with one Data property and one View
// getter per field of the kind's record layout (record_fields.hpp). Children
// cross as the category classes of the kind's own family, found by their
// native types when a value converts; the text is the kind view's fmt "{}".

#include "foundation/formalism/object.hpp"
#include "foundation/formalism/object_list_view.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/offset_vector.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/object_list_caster.hpp"
#include "foundation/python/variant_field.hpp"
#include "foundation/python/variant_view_caster.hpp"
#include "foundation/python/vector_caster.hpp"
#include "foundation/type_list.hpp"
#include "foundation/variant_view.hpp"
#include "foundation/view.hpp"
#include "kr/dl/complexity.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/python/kind_names.hpp"
#include "kr/dl/python/record_fields.hpp"
#include "kr/dl/text_form.hpp"
#include "qel/formalism/declarations.hpp"

#include <nanobind/nanobind.h>

#include <cstdint>
#include <type_traits>

namespace zub::python
{

/// A repository whose records name the predicates and objects of a planning
/// formalism repository.
template<typename R>
concept OverFormalism = requires(const R& repository) { repository.get_formalism_repository(); };

/// A predicate field reads as the predicate's view, bound to the formalism
/// layer that holds it (`std::out_of_range` when none does).
template<OverFormalism R, typename S>
struct FieldView<R, Index<qel::formalism::Predicate<S>>>
{
    static auto make(const R& repository, Index<qel::formalism::Predicate<S>> predicate) { return formalism_view(repository, predicate); }
};

/// An object field reads as the object's view, bound as a predicate's.
template<OverFormalism R, typename ObjectTag>
struct FieldView<R, Index<formalism::Object<ObjectTag>>>
{
    static auto make(const R& repository, Index<formalism::Object<ObjectTag>> object) { return formalism_view(repository, object); }
};

/// An object list reads as a new list of object views, each bound as an
/// object field's.
template<OverFormalism R, typename ObjectTag>
struct FieldView<R, Vector<Index<formalism::Object<ObjectTag>>>>
{
    static auto make(const R& repository, const Vector<Index<formalism::Object<ObjectTag>>>& objects)
    {
        using Layer = std::remove_cvref_t<decltype(*repository.get_formalism_repository())>;
        return formalism::ObjectListView<Layer, ObjectTag> { &*repository.get_formalism_repository(), &objects };
    }
};

/// A variant of indices reads as the view of the record its alternative
/// names, or `None` when it holds none.
template<typename R, typename... Ts>
struct FieldView<R, Variant<Index<Ts>...>>
{
    static View<Variant<Index<Ts>...>, R> make(const R& repository, const Variant<Index<Ts>...>& value) { return { repository, value }; }
};

}

namespace talvo::kr::dl::python
{
namespace nb = nanobind;

/// The record layout of a kind, whose fields its classes expose: the layout
/// its `KindTraits` name; kinds without them specialise this.
template<typename Kind>
struct KindLayoutOf
{
    using type = typename KindTraits<Kind>::Layout;
};
template<typename Kind>
using KindLayout = typename KindLayoutOf<Kind>::type;

/// Adds nothing to the View classes.
struct NoKindViewSteps
{
    template<typename Kind, typename Class>
    void operator()(Class&) const
    {
    }
};

namespace detail
{
/// The category record's variant that names the record of `view`.
template<typename Kind, typename R>
KindVariant<FamilyOf<Kind>, typename KindCategory<Kind>::category> kind_variant_of(const zub::View<zub::Index<Kind>, R>& view)
{
    return KindVariant<FamilyOf<Kind>, typename KindCategory<Kind>::category>(view.index);
}

/// The text of a kind view, its fmt "{}": "(" + its kind text + ")", read
/// through its category's kind text, which the family's text form compiles.
template<typename Kind, typename R>
std::string kind_view_text(const void* object)
{
    const auto& view = *static_cast<const zub::View<zub::Index<Kind>, R>*>(object);
    return fmt::format("({})", kind_text<FamilyOf<Kind>, typename KindCategory<Kind>::category>(view.get_repository(), kind_variant_of(view)));
}
}

/// Adds `syntactic_complexity` to the View classes of a description-logic
/// family, read through the category's complexity, which the family's text
/// form compiles.
struct BindSyntacticComplexity
{
    template<typename Kind, typename Class>
    void operator()(Class& cls) const
    {
        using View = typename Class::Type;
        zub::python::bind_method_of<View>(cls,
                                          "syntactic_complexity",
                                          [](const View& view) -> std::uint64_t {
                                              return syntactic_complexity<FamilyOf<Kind>, typename KindCategory<Kind>::category>(view.get_repository(),
                                                                                                                                 detail::kind_variant_of(view));
                                          });
    }
};

/// Binds the classes of the kinds of `Kinds` (stored in repositories R) into
/// `m` in three passes, each in kind order: every Index class, then every
/// Data class (`__init__`, `index`, the comparisons, one property per field),
/// then every View class (`get_index`, the text, the comparisons, the hash,
/// what `view_steps.template operator()<Kind>(cls)` adds, one getter per
/// field). A getter that returns a view keeps the called view alive, and so
/// does every object of a returned object list.
template<typename Kinds, typename R, typename ViewSteps = NoKindViewSteps>
void bind_constructor_kinds(nb::module_& m, ViewSteps view_steps = {})
{
    zub::for_each_type(Kinds {}, [&]<typename Kind>() { zub::python::bind_index<Kind>(m, kind_class_name<Kind>() + "Index"); });
    zub::for_each_type(Kinds {},
                       [&]<typename Kind>()
                       {
                           auto cls = zub::python::bind_data<Kind>(m, kind_class_name<Kind>() + "Data");
                           RecordFields<KindLayout<Kind>>::for_each([&](const auto& field) { zub::python::bind_data_field_or_variant(cls, field); });
                       });
    zub::for_each_type(Kinds {},
                       [&]<typename Kind>()
                       {
                           auto cls = zub::python::bind_view_with_text<Kind, R>(m, kind_class_name<Kind>(), &detail::kind_view_text<Kind, R>, [](auto&) {});
                           view_steps.template operator()<Kind>(cls);
                           RecordFields<KindLayout<Kind>>::for_each([&](const auto& field) { zub::python::bind_view_field(cls, field); });
                       });
}

/// The kind classes of category C of the description-logic family F, with
/// their syntactic complexity.
template<typename F, typename C>
void bind_kind_classes(nb::module_& m)
{
    bind_constructor_kinds<CategoryKinds<F, C>, BasicConstructorRepository<F>>(m, BindSyntacticComplexity {});
}

}
