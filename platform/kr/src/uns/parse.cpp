/*
 * Interns a classifier description against the domain's repository, once `require_none` on the
 * target's readers has returned.
 */
#include "kr/uns/parse.hpp"

#include "reader/classifier_reader.hpp"

namespace talvo::kr::uns::dl
{

ClassifierView parse_classifier(const std::string& description, DomainView domain, Repository& repository)
{
    repository.get_readers().require_none();
    return intern_classifier(description, domain.get_repository(), repository);
}

}
