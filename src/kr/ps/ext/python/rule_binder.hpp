#pragma once

// The Python classes of the module rule kinds, written once over the kinds:
// per kind an Index, a Data and a View class on the class-triple pieces,
// named from the kind's traits, with one Data property and one View getter
// per field of the kind's field table. The fields every kind has come first
// (Data: before the comparisons; View: before the text), the kind's own
// fields after the hash. Registers read as views of the Ext constructor
// repository that the policy repository holds; a call's arguments read as
// one feature view per argument.

#include "foundation/offset_vector.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/list_keeping_self.hpp"
#include "foundation/python/string_caster.hpp"
#include "foundation/python/variant_caster.hpp"
#include "foundation/python/variant_view_caster.hpp"
#include "foundation/python/vector_caster.hpp"
#include "foundation/variant_view.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/ext/rules.hpp"
#include "kr/ps/ext/text_form.hpp"
#include "kr/ps/python/repository_binder.hpp"
#include "kr/ps/python/view_list_field.hpp"
#include "kr/ps/repository.hpp"
#include "kr/ps/view_text.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include <string>
#include <tuple>

namespace talvo::kr::ps::ext::python
{
/// The arguments of a stored call rule, referred to in place together with
/// the repository whose features they name.
template<typename R>
struct CallArgumentViews
{
    const R* repository = nullptr;
    const zub::Vector<CallArgument>* arguments = nullptr;
};
}

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

/// A call rule's arguments come back as a new `list` holding, per argument in
/// stored order, the view of the feature its alternative names, each keeping
/// the called rule view alive.
template<typename R>
struct type_caster<talvo::kr::ps::ext::python::CallArgumentViews<R>>
{
    using Views = talvo::kr::ps::ext::python::CallArgumentViews<R>;
    using ElementView = zub::View<talvo::kr::ps::ext::CallArgument, R>;

    NB_TYPE_CASTER(Views, const_name("list"))

    bool from_python(handle, uint32_t, cleanup_list*) noexcept { return false; }

    static handle from_cpp(const Views& views, rv_policy, cleanup_list* cleanup)
    {
        const auto view_of = [&](const talvo::kr::ps::ext::CallArgument& argument) { return ElementView(*views.repository, argument); };
        return list_keeping_self<make_caster<ElementView>>(views.arguments->size(), *views.arguments, view_of, rv_policy::move, cleanup);
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)

namespace zub::python
{

/// A register field reads as the register's view in the Ext constructor
/// repository that the policy repository holds.
template<typename F, typename L, typename C, typename X>
struct FieldView<talvo::kr::ps::BasicRepository<F, L, C>, Index<talvo::kr::dl::Register<X>>>
{
    static auto make(const talvo::kr::ps::BasicRepository<F, L, C>& repository, Index<talvo::kr::dl::Register<X>> reg)
    {
        return talvo::kr::dl::view_of(*repository.get_dl_repository(), reg);
    }
};

/// A call's arguments read as their features' views; an argument that holds
/// none raises std::runtime_error "variant::apply: no value".
template<typename F, typename L, typename C>
struct FieldView<talvo::kr::ps::BasicRepository<F, L, C>, Vector<talvo::kr::ps::ext::CallArgument>>
{
    using R = talvo::kr::ps::BasicRepository<F, L, C>;

    static talvo::kr::ps::ext::python::CallArgumentViews<R> make(const R& repository, const Vector<talvo::kr::ps::ext::CallArgument>& arguments)
    {
        for (const auto& argument : arguments)
        {
            if (!argument.has_value())
                throw_variant_empty();
        }
        return { &repository, &arguments };
    }
};

}

namespace talvo::kr::ps::ext::python
{
namespace nb = nanobind;

/// The fields of the rules of kind K after the common ones, in declared
/// order, with their View getters.
template<typename K>
struct RuleKindFields;

template<typename K>
    requires RegisterRule<Rule<K>>
struct RuleKindFields<K>
{
    using D = zub::Data<Rule<K>>;
    static auto get() { return std::make_tuple(zub::python::field("feature", &D::feature), zub::python::field("reg", &D::reg, "get_register")); }
};

template<>
struct RuleKindFields<SketchTag>
{
    static auto get() { return std::tuple<>(); }
};

template<>
struct RuleKindFields<DoTag>
{
    using D = zub::Data<Rule<DoTag>>;
    static auto get()
    {
        return std::make_tuple(zub::python::field("action_name", &D::action_name), zub::python::field("arguments", &D::arguments, "get_action_arguments"));
    }
};

template<>
struct RuleKindFields<CallTag>
{
    using D = zub::Data<Rule<CallTag>>;
    static auto get()
    {
        return std::make_tuple(zub::python::field("callee", &D::callee), zub::python::field("arguments", &D::arguments, "get_call_arguments"));
    }
};

/// The fields every kind has: `source`, `target`, `conditions` and, but for
/// the call rule, `effects`.
template<typename K>
auto common_rule_fields()
{
    using D = zub::Data<Rule<K>>;
    const auto head = std::make_tuple(zub::python::field("source", &D::source), zub::python::field("target", &D::target), zub::python::field("conditions", &D::conditions));
    if constexpr (requires { &D::effects; })
        return std::tuple_cat(head, std::make_tuple(zub::python::field("effects", &D::effects)));
    else
        return head;
}

/// "ConceptLoadRule", "SketchRule", ...
template<typename K>
std::string rule_class_name()
{
    return std::string(RuleKindTraits<K>::category) + std::string(RuleKindTraits<K>::kind) + "Rule";
}

/// One pass of the binding of the rule kinds of `Kinds` (module rule types
/// in the order their classes are made) stored in repositories R: their
/// Index classes, their Data classes, their View classes or their overloads
/// of `get_or_create` on `repository`.
template<typename Kinds, typename R>
void bind_rule_stage(nb::module_& m, nb::class_<R>& repository, talvo::python::RuleStage stage)
{
    using talvo::python::RuleStage;
    zub::for_each_type(Kinds {},
                       [&]<typename T>()
                       {
                           using K = typename RuleKindOf<T>::type;
                           const std::string name = rule_class_name<K>();
                           const auto bind_each = [](auto& cls, const auto& fields, auto bind) { std::apply([&](const auto&... field) { (bind(cls, field), ...); }, fields); };
                           switch (stage)
                           {
                               case RuleStage::index_classes:
                                   zub::python::bind_index<T>(m, name + "Index");
                                   break;
                               case RuleStage::data_classes:
                               {
                                   auto cls = std::apply([&](const auto&... field) { return zub::python::bind_data<T>(m, name + "Data", field...); },
                                                         common_rule_fields<K>());
                                   bind_each(cls, RuleKindFields<K>::get(), [](auto& c, const auto& field) { zub::python::bind_data_field(c, field); });
                                   break;
                               }
                               case RuleStage::view_classes:
                               {
                                   auto cls = zub::python::bind_view_with<T, R>(
                                       m,
                                       name,
                                       [&](auto& view)
                                       { bind_each(view, common_rule_fields<K>(), [](auto& c, const auto& field) { zub::python::bind_view_field(c, field); }); });
                                   bind_each(cls, RuleKindFields<K>::get(), [](auto& c, const auto& field) { zub::python::bind_view_field(c, field); });
                                   break;
                               }
                               case RuleStage::overloads:
                                   ps::python::bind_get_or_create<T>(repository);
                                   break;
                           }
                       });
}

}
