// The Ext family's feature texts and complexities and its condition and
// effect atoms, compiled once.
#include "kr/ps/compatibility.hpp"
#include "kr/ps/ext/atom_text.hpp"
#include "kr/ps/feature_engine.hpp"

TALVO_KR_PS_EXT_FEATURE_OPERATIONS(, talvo::kr::dl::ConceptTag)
TALVO_KR_PS_EXT_FEATURE_OPERATIONS(, talvo::kr::dl::RoleTag)
TALVO_KR_PS_EXT_FEATURE_OPERATIONS(, talvo::kr::ps::dl::BooleanFeature)
TALVO_KR_PS_EXT_FEATURE_OPERATIONS(, talvo::kr::ps::dl::NumericalFeature)

namespace talvo::kr::ps
{

template std::string condition_atom<ExtFamilyTag>(const ext::Repository&, std::size_t, std::uint32_t);
template std::string effect_atom<ExtFamilyTag>(const ext::Repository&, std::size_t, std::uint32_t);

}
