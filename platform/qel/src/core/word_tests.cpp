#include "core/word_tests.hpp"

#include <algorithm>

namespace qel::core
{
std::uint32_t append_tests(std::vector<WordTest>& tests, std::vector<AtomLiteral>& literals)
{
    std::ranges::sort(literals);
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < literals.size();)
    {
        const auto word = literals[i].first / 64;
        std::uint64_t positive = 0;
        std::uint64_t negative = 0;
        for (; i < literals.size() && literals[i].first / 64 == word; ++i)
            (literals[i].second ? positive : negative) |= std::uint64_t { 1 } << (literals[i].first % 64);
        // An atom wanted both ways leaves its bit out of the mask but in the
        // value: the test then fails in every state, as the condition does.
        tests.push_back(WordTest { (positive | negative) & ~(positive & negative), positive, word });
        ++count;
    }
    return count;
}

std::uint32_t append_masks(std::vector<WordMask>& masks, std::vector<std::uint32_t>& atoms)
{
    std::ranges::sort(atoms);
    std::uint32_t count = 0;
    for (const auto atom : atoms)
    {
        if (count == 0 || masks.back().word != atom / 64)
        {
            masks.push_back(WordMask { 0, atom / 64 });
            ++count;
        }
        masks.back().mask |= std::uint64_t { 1 } << (atom % 64);
    }
    return count;
}
}
