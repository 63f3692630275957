// The Base family's cached evaluation entries on lifted states, compiled once.
#include "kr/dl/semantics/cached_engine.hpp"

namespace talvo::kr::dl::semantics
{

TALVO_CACHED_EVALUATIONS(, qel::LiftedTag)

}
