/*
 * Instantiates the four feature denotation evaluators for ground and lifted tasks.
 */
#include "kr/ps/ext/execution/feature_evaluation.hpp"

namespace talvo::kr::ps::ext
{

TALVO_KR_PS_EXT_FEATURE_EVALUATION(, qel::GroundTag)
TALVO_KR_PS_EXT_FEATURE_EVALUATION(, qel::LiftedTag)

}
