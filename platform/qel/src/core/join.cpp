#include "core/join.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace qel::core
{
void Joiner::plan(const JoinQuery& query, const std::vector<std::uint32_t>& binding, JoinPlan& plan)
{
    using Step = JoinPlan::Step;
    auto& steps = plan.m_steps;
    steps.clear();
    m_bound.assign(query.num_variables, false);
    for (std::uint32_t variable = 0; variable < query.num_variables; ++variable)
        m_bound[variable] = binding[variable] != unbound;
    m_placed.assign(query.positives.size(), false);
    m_excluded.assign(query.negatives.size(), false);
    std::uint32_t key_size = 0;
    std::size_t tuple_size = 0;

    const auto is_bound = [&](const TermRef& term) { return !term.is_variable || m_bound[term.value]; };
    const auto exclude_ready_negatives = [&]
    {
        for (std::uint32_t i = 0; i < query.negatives.size(); ++i)
        {
            const auto& literal = query.negatives[i];
            if (m_excluded[i] || !std::ranges::all_of(literal.terms, is_bound))
                continue;
            m_excluded[i] = true;
            steps.push_back(Step { JoinPlan::StepKind::EXCLUDE, i });
            tuple_size = std::max(tuple_size, literal.terms.size());
        }
    };
    const auto place = [&](std::uint32_t i)
    {
        const auto& literal = query.positives[i];
        Step step { StepKind::MATCH, i };
        for (std::size_t position = 0; position < std::min<std::size_t>(literal.terms.size(), 64); ++position)
            if (is_bound(literal.terms[position]))
                step.mask |= std::uint64_t { 1 } << position;
        step.key_offset = key_size;
        key_size += static_cast<std::uint32_t>(std::popcount(step.mask));
        steps.push_back(step);
        m_placed[i] = true;
        for (const auto& term : literal.terms)
            if (term.is_variable)
                m_bound[term.value] = true;
        exclude_ready_negatives();
    };
    // The tuples a look-up is expected to yield: the range's size divided by
    // the number of different objects at each bound position. A test (every
    // position bound) yields at most one.
    const auto estimate = [&](std::uint32_t i)
    {
        const auto& literal = query.positives[i];
        const auto [begin, end] = literal.range();
        auto expected = static_cast<double>(end - begin);
        bool is_test = true;
        for (std::size_t position = 0; position < literal.terms.size(); ++position)
        {
            if (!is_bound(literal.terms[position]))
                is_test = false;
            else if (position < 64)
                expected /= std::max<std::uint32_t>(1, literal.relation->num_distinct(static_cast<std::uint32_t>(position)));
        }
        return is_test ? std::min(expected, 1.0) / 2 : expected;
    };

    exclude_ready_negatives();
    if (query.first)
        place(*query.first);
    while (true)
    {
        std::optional<std::uint32_t> best;
        double best_estimate = std::numeric_limits<double>::infinity();
        for (std::uint32_t i = 0; i < query.positives.size(); ++i)
        {
            if (m_placed[i])
                continue;
            const auto expected = estimate(i);
            if (!best || expected < best_estimate)
            {
                best = i;
                best_estimate = expected;
            }
        }
        if (!best)
            break;
        place(*best);
    }
    for (std::uint32_t variable = 0; variable < query.num_variables; ++variable)
    {
        if (m_bound[variable])
            continue;
        steps.push_back(Step { JoinPlan::StepKind::OBJECT, variable });
        m_bound[variable] = true;
        exclude_ready_negatives();
    }
    plan.m_key_size = key_size;
    plan.m_tuple_size = static_cast<std::uint32_t>(tuple_size);
}

const JoinPlan& PlanCache::get(Joiner& joiner, const JoinQuery& query, const std::vector<std::uint32_t>& binding)
{
    m_magnitudes.clear();
    for (const auto& literal : query.positives)
    {
        const auto [begin, end] = literal.range();
        m_magnitudes.push_back(static_cast<std::uint8_t>(std::bit_width(end - begin)));
    }
    for (const auto& entry : m_entries)
        if (entry.magnitudes == m_magnitudes)
            return entry.plan;
    // Made aside and kept once whole: where making it throws, no entry
    // holds a part of it.
    joiner.plan(query, binding, m_made);
    Entry made { m_magnitudes, {} };
    if (m_entries.size() < max_plans)
    {
        auto& entry = m_entries.emplace_back(std::move(made));
        std::swap(entry.plan, m_made);
        return entry.plan;
    }
    auto& entry = m_entries[m_next_replaced];
    m_next_replaced = (m_next_replaced + 1) % max_plans;
    std::swap(entry.magnitudes, made.magnitudes);
    std::swap(entry.plan, m_made);
    return entry.plan;
}
}
