// The Base family's policy texts and complexities, compiled once.
#include "kr/ps/compatibility.hpp"
#include "kr/ps/feature_engine.hpp"

namespace talvo::kr::ps
{

// Each function is instantiated once per feature kind, since the kind is part of the index type.
template void print_feature(std::ostream&, const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>);
template void print_feature(std::ostream&, const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>);
template std::uint64_t feature_complexity(const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>);
template std::uint64_t feature_complexity(const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>);
template std::string feature_text(const base::Repository&, base::ConcreteFeatureIndex<dl::BooleanFeature>);
template std::string feature_text(const base::Repository&, base::ConcreteFeatureIndex<dl::NumericalFeature>);
// The family must be spelled out here: position and index are plain numbers, so no argument lets
// the compiler deduce it. The rule and sketch functions below take typed indices and need no such
// help.
template std::string condition_atom<BaseFamilyTag>(const base::Repository&, std::size_t, std::uint32_t);
template std::string effect_atom<BaseFamilyTag>(const base::Repository&, std::size_t, std::uint32_t);
// These signatures must match the templates in compatibility.hpp; a parameter changed there has to
// change here too.
template void print_rule(std::ostream&, const base::Repository&, zub::Index<Rule<BaseFamilyTag>>);
template void print_sketch(std::ostream&, const base::Repository&, zub::Index<base::Sketch>);
template std::uint64_t sketch_complexity(const base::Repository&, zub::Index<base::Sketch>);

}
