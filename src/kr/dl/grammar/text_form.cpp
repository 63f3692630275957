// The kind texts of the constructors of the Base feature grammars, compiled once.
#include "kr/dl/grammar/text_form.hpp"

TALVO_KR_DL_KIND_TEXTS(, talvo::kr::dl::grammar::FamilyTag<talvo::kr::BaseFamilyTag>)
