/*
 * Gives each derived predicate a rank, raising ranks until no axiom asks for more, and then groups
 * the axiom positions by the rank of their head. A negative cycle would raise ranks forever, so
 * the loop stops once one passes the number of predicates.
 */
#include "core/strata.hpp"

namespace qel::core
{
Stratification stratify(std::uint32_t num_derived_predicates, const std::vector<const AxiomSchema*>& axioms)
{
    // rank(head) >= rank(body atom) for positive, > for negative uses; a rank
    // beyond the number of predicates can only come from a negative cycle.
    std::vector<std::uint32_t> rank(num_derived_predicates, 0);
    bool changed = true;
    while (changed)
    {
        changed = false;
        for (const auto* axiom : axioms)
        {
            for (const auto& literal : axiom->body.literals)
            {
                if (literal.atom.predicate.kind != PredicateKind::DERIVED)
                    continue;
                const auto needed = rank[literal.atom.predicate.index] + (literal.positive ? 0 : 1);
                if (rank[axiom->head] < needed)
                {
                    rank[axiom->head] = needed;
                    changed = true;
                    if (needed > num_derived_predicates)
                        return Stratification { {}, axiom->head };
                }
            }
        }
    }
    std::uint32_t num_strata = 0;
    // Strata can be empty: if the only axiom derives p from "not q" and q has no axiom, p has rank
    // 1 and the strata are {} and {0}.
    for (const auto value : rank)
        num_strata = std::max(num_strata, value + 1);
    Stratification result;
    result.strata.resize(num_strata);
    for (std::uint32_t i = 0; i < axioms.size(); ++i)
        result.strata[rank[axioms[i]->head]].push_back(i);
    return result;
}
}
