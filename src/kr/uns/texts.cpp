// The Uns boolean feature texts and complexities, compiled once.
#include "kr/ps/feature_engine.hpp"
#include "kr/uns/features.hpp"

namespace talvo::kr::ps
{

template void print_feature(std::ostream&, const uns::Repository&, uns::ConcreteFeatureIndex);
template std::uint64_t feature_complexity(const uns::Repository&, uns::ConcreteFeatureIndex);
template std::string feature_text(const uns::Repository&, uns::ConcreteFeatureIndex);

}
