// The state atom lists of both tags, compiled once.
#include "kr/dl/semantics/planning_state.hpp"

namespace talvo::kr::dl::semantics
{

TALVO_STATE_ATOM_LISTS(, qel::GroundTag)
TALVO_STATE_ATOM_LISTS(, qel::LiftedTag)

}
