// A test tool, never installed: interns classifiers into an Uns policy
// repository through the module's C++ path, from Python values, so that tests
// reach records that the kr library's parser never makes: literals without a
// feature, literals whose features the classifier does not declare, repeated
// features.
#include "kr/uns/classifier.hpp"
#include "kr/uns/features.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace nb = nanobind;
using namespace talvo::kr;

using Repository = uns::Repository;
using FeatureView = ps::PolicyView<uns::BooleanFeature, Repository>;
using ClassifierView = ps::PolicyView<uns::Classifier, Repository>;
/// A literal: its feature (None: an empty variant) and its polarity.
using LiteralValue = std::pair<std::optional<FeatureView>, bool>;

/// The classifier `symbol` declaring `features`, with one clause per entry
/// of `clauses`, its literals in the given order; everything interned as
/// the given values say, equal records once.
ClassifierView intern_classifier(Repository& repository,
                                 const std::string& symbol,
                                 const std::vector<FeatureView>& features,
                                 const std::vector<std::vector<LiteralValue>>& clauses)
{
    std::vector<zub::Index<uns::ClassifierClause>> clause_indices;
    for (const auto& clause : clauses)
    {
        std::vector<zub::Index<uns::ClassifierLiteral>> literals;
        for (const auto& [feature, polarity] : clause)
        {
            zub::Data<uns::ClassifierLiteral> literal;
            if (feature)
            {
                literal.feature = feature->get_index();
            }
            literal.polarity = polarity;
            literals.push_back(repository.get_or_create(literal).first);
        }
        zub::Data<uns::ClassifierClause> record;
        record.literals = zub::Vector<zub::Index<uns::ClassifierLiteral>>(literals.begin(), literals.end());
        clause_indices.push_back(repository.get_or_create(record).first);
    }
    std::vector<zub::Index<uns::BooleanFeature>> feature_indices;
    for (const auto& feature : features)
    {
        feature_indices.push_back(feature.get_index());
    }
    zub::Data<uns::Classifier> record;
    record.symbol = symbol;
    record.features = zub::Vector<zub::Index<uns::BooleanFeature>>(feature_indices.begin(), feature_indices.end());
    record.clauses = zub::Vector<zub::Index<uns::ClassifierClause>>(clause_indices.begin(), clause_indices.end());
    return ClassifierView(repository, repository.get_or_create(record).first);
}
}

NB_MODULE(_classifier_probe, m)
{
    m.def("intern_classifier",
          &intern_classifier,
          nb::arg("repository"),
          nb::arg("symbol"),
          nb::arg("features"),
          nb::arg("clauses"),
          nb::keep_alive<0, 1>());
}
