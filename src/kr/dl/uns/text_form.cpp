// The texts and syntactic complexity of the Uns constructors, compiled once.
#include "kr/dl/complexity.hpp"
#include "kr/dl/uns/kinds.hpp"
#include "kr/dl/text_form.hpp"

TALVO_KR_DL_TEXT_FORMS(, talvo::kr::UnsFamilyTag)
TALVO_KR_DL_COMPLEXITIES(, talvo::kr::UnsFamilyTag)
