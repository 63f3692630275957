// The texts and syntactic complexity of the Ext constructors, compiled once.
#include "kr/dl/complexity.hpp"
#include "kr/dl/ext/kinds.hpp"
#include "kr/dl/text_form.hpp"

TALVO_KR_DL_TEXT_FORMS(, talvo::kr::ExtFamilyTag)
TALVO_KR_DL_COMPLEXITIES(, talvo::kr::ExtFamilyTag)
