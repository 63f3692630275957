/*
 * Registers the Python classes for action rules and for the rule variant, the record that pairs a
 * symbol with one rule of some kind. The action rules are delegated to a shared stage binder
 * driven by the kind list, while the variant is assembled here from index, data and view classes.
 * Each part also receives the repository class, so that records can be made through it.
 */
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/ext/python/rule_binder.hpp"
#include "kr/ps/ext/rule_variant.hpp"
#include "foundation/python/variant_field.hpp"

namespace talvo::python
{

void bind_ext_action_rules(nb::module_& m, ExtPolicyRepositoryClass& repository, RuleStage stage)
{
    kr::ps::ext::python::bind_rule_stage<kr::ps::ext::ActionRuleKinds>(m, repository, stage);
}

/// `RuleVariantIndex`, `RuleVariantData` (`index`, `symbol`, the
/// comparisons, `variant`), `RuleVariant` (`get_index`, `get_symbol`,
/// `get_variant`, the body form of the held rule, the comparisons, the hash)
/// and the overload of `get_or_create`.
void bind_ext_rule_variants(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    using T = kr::ps::Rule<kr::ExtFamilyTag>;
    using R = kr::ps::Repository<kr::ExtFamilyTag>;
    using V = kr::ps::PolicyView<T, R>;
    zub::python::bind_index<T>(m, "RuleVariantIndex");
    auto data = zub::python::bind_data<T>(m, "RuleVariantData", zub::python::field("symbol", &zub::Data<T>::symbol));
    // The variant is added apart from `symbol` because its value is one of several rule kinds, not
    // a single plain type.
    zub::python::bind_data_field_or_variant(data, zub::python::field("variant", &zub::Data<T>::variant));
    zub::python::bind_view_with<T, R>(m,
                                      "RuleVariant",
                                      [](nb::class_<V>& cls)
                                      {
                                          // `str()` makes a separate string, so the Python value
                                          // does not depend on the record's storage in the
                                          // repository.
                                          zub::python::bind_method_of<V>(cls, "get_symbol", [](const V& view) { return view.get_data().symbol.str(); });
                                          kr::ps::python::bind_variant_getter<T, R>(cls);
                                      });
    kr::ps::python::bind_get_or_create<T>(repository);
}

}
