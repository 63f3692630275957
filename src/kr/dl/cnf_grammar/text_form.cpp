// The kind texts of the constructors of the Base grammars in normal form, compiled once.
#include "kr/dl/cnf_grammar/text_form.hpp"

TALVO_KR_DL_KIND_TEXTS(, talvo::kr::dl::cnf_grammar::FamilyTag<talvo::kr::BaseFamilyTag>)
