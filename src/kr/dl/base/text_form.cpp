// The texts and syntactic complexity of the Base constructors, compiled once.
#include "kr/dl/complexity.hpp"
#include "kr/dl/base/kinds.hpp"
#include "kr/dl/text_form.hpp"

TALVO_KR_DL_TEXT_FORMS(, talvo::kr::BaseFamilyTag)
TALVO_KR_DL_COMPLEXITIES(, talvo::kr::BaseFamilyTag)
