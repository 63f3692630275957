// The Ext family's feature texts and complexities, compiled once.
#include "kr/ps/feature_engine.hpp"

TALVO_KR_PS_EXT_FEATURE_OPERATIONS(, talvo::kr::dl::ConceptTag)
TALVO_KR_PS_EXT_FEATURE_OPERATIONS(, talvo::kr::dl::RoleTag)
TALVO_KR_PS_EXT_FEATURE_OPERATIONS(, talvo::kr::ps::dl::BooleanFeature)
TALVO_KR_PS_EXT_FEATURE_OPERATIONS(, talvo::kr::ps::dl::NumericalFeature)
