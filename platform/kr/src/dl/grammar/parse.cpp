/*
 * Reads grammar text into the given constructor repository, resolving it against the domain's own
 * formalism repository.
 */
#include "kr/dl/grammar/parse.hpp"

#include "reader/grammar_interner.hpp"

namespace talvo::kr::dl::grammar
{

GrammarView<BaseFamilyTag> parse_grammar(const std::string& description, DomainView domain, BasicConstructorRepository<BaseFamilyTag>& repository)
{
    return intern_grammar(description, domain.get_repository(), repository);
}

}
