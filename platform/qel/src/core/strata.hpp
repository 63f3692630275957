#pragma once

#include "core/model.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace qel::core
{
struct Stratification
{
    std::vector<std::vector<std::uint32_t>> strata;  ///< axiom positions, lowest stratum first
    std::optional<std::uint32_t> cycle_predicate;     ///< a derived predicate that depends negatively on itself
};

/// Orders the axioms so that a derived predicate used negatively is complete
/// before any axiom reads it.
Stratification stratify(std::uint32_t num_derived_predicates, const std::vector<const AxiomSchema*>& axioms);
}
