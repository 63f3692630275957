#pragma once

#include "qel/planning/bitset.hpp"

#include <bit>
#include <cstdint>

namespace qel::planning
{
/// The fluent part of a ground state: one value per FDR variable, 0 where the
/// variable has no fact. Every fluent variable is binary (its one atom holds
/// or not), so the values are read from the state's true atoms when asked and
/// never stored: a variable's value is 1 where its atom holds. Refers to the
/// state's contents, which live as long as the state's repository.
class GroundFluentFacts
{
public:
    /// The facts of `num_variables` variables, whose true atoms are `atoms`.
    GroundFluentFacts(const Bitset& atoms, std::uint32_t num_variables) noexcept : m_atoms(&atoms), m_num_variables(num_variables) {}

    /// The number of variables.
    std::uint32_t size() const noexcept { return m_num_variables; }

    /// The value of `variable` (below the size).
    std::uint32_t operator[](std::uint32_t variable) const noexcept { return m_atoms->test(variable) ? 1 : 0; }

    /// Calls `visit(variable, value)` for every variable whose value is not 0,
    /// in increasing order, while it returns true; costs a step per 64
    /// variables and one per fact.
    template<typename Visit>
    void for_each_fact(Visit&& visit) const
    {
        const auto& words = m_atoms->get_words();
        for (std::uint64_t k = 0; k < words.size(); ++k)
        {
            for (auto word = words[k]; word != 0; word &= word - 1)
            {
                const auto variable = k * 64 + static_cast<std::uint64_t>(std::countr_zero(word));
                if (variable >= m_num_variables || !visit(static_cast<std::uint32_t>(variable), std::uint32_t { 1 }))
                    return;
            }
        }
    }

private:
    const Bitset* m_atoms;
    std::uint32_t m_num_variables;
};
}
