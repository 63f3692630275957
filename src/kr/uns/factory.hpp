#pragma once

#include "kr/uns/parse.hpp"

#include <string>

namespace talvo::kr::uns::dl
{

/// Made by the kr library. The reference classifiers.
class ClassifierFactory
{
public:
    /// The empty classifier, interned into `repository`: the symbol "empty",
    /// no features and no clauses, so it classifies every state as false.
    static ClassifierView create_empty(Repository& repository);
    /// Its description: its printed form.
    static std::string create_empty_description();
};

}
