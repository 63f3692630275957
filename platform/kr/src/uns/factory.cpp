/*
 * Builds the classifier that has no features and an `or` without operands as its expression, by
 * interning a fixed text as `parse_classifier` does with a caller's description.
 */
#include "kr/uns/factory.hpp"

#include "reader/classifier_reader.hpp"

namespace talvo::kr::uns::dl
{

namespace
{
constexpr std::string_view empty_description = "(:classifier\n    (:symbol empty)\n    (:features\n    )\n    (:expression (or))\n)";
}

ClassifierView ClassifierFactory::create_empty(Repository& repository)
{
    return intern_classifier(empty_description, *repository.get_dl_repository()->get_formalism_repository(), repository);
}

std::string ClassifierFactory::create_empty_description() { return std::string(empty_description); }

}
