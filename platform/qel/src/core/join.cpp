#include "core/join.hpp"

#include <algorithm>
#include <functional>
#include <utility>

namespace qel::core
{
void Joiner::plan(const JoinQuery& query, const std::vector<std::uint32_t>& binding, JoinPlan& plan)
{
    using Step = JoinPlan::Step;
    auto& steps = plan.m_steps;
    steps.clear();
    const auto num_positives = static_cast<std::uint32_t>(query.positives.size());
    m_bound.resize(query.num_variables);
    for (std::uint32_t variable = 0; variable < query.num_variables; ++variable)
        m_bound[variable] = binding[variable] != unbound;
    m_placed.assign(num_positives, false);
    m_touched.assign(num_positives, false);
    std::uint32_t key_size = 0;
    std::size_t tuple_size = 0;
    const auto is_bound = [&](const TermRef& term) { return !term.is_variable || m_bound[term.value]; };

    // The literals that read each variable unbound at the start, once per
    // term that reads it: positive literal i as i, negative literal i as
    // `num_positives` + i; and the number of such terms of each negative
    // literal. The uses of variable v are [m_first_use[v], m_first_use[v + 1]).
    const auto num_users = num_positives + static_cast<std::uint32_t>(query.negatives.size());
    const auto terms_of = [&](std::uint32_t user) { return user < num_positives ? query.positives[user].terms : query.negatives[user - num_positives].terms; };
    m_first_use.assign(query.num_variables + 2, 0);
    m_num_unbound.assign(query.negatives.size(), 0);
    std::uint32_t num_uses = 0;
    for (std::uint32_t user = 0; user < num_users; ++user)
        for (const auto& term : terms_of(user))
            if (!is_bound(term))
            {
                ++num_uses;
                ++m_first_use[term.value + 2];
                if (user >= num_positives)
                    ++m_num_unbound[user - num_positives];
            }
    // Without uses every range is empty as it stands.
    if (num_uses != 0)
    {
        for (std::uint32_t variable = 0; variable < query.num_variables; ++variable)
            m_first_use[variable + 2] += m_first_use[variable + 1];
        m_uses.resize(num_uses);
        for (std::uint32_t user = 0; user < num_users; ++user)
            for (const auto& term : terms_of(user))
                if (!is_bound(term))
                    m_uses[m_first_use[term.value + 1]++] = user;
    }

    // Negative literals are tested once their variables are bound, those
    // bound at once in the order of the query.
    m_ready.clear();
    for (std::uint32_t i = 0; i < query.negatives.size(); ++i)
        if (m_num_unbound[i] == 0)
            m_ready.push_back(i);
    const auto exclude_ready_negatives = [&]
    {
        std::ranges::sort(m_ready);
        for (const auto i : m_ready)
        {
            steps.push_back(Step { JoinPlan::StepKind::EXCLUDE, i });
            tuple_size = std::max(tuple_size, query.negatives[i].terms.size());
        }
        m_ready.clear();
    };
    // The positive literals whose estimates binding the variable changes
    // join `m_touched_list`.
    m_touched_list.clear();
    const auto bind = [&](std::uint32_t variable)
    {
        m_bound[variable] = true;
        for (auto use = m_first_use[variable]; use < m_first_use[variable + 1]; ++use)
        {
            const auto user = m_uses[use];
            if (user >= num_positives)
            {
                if (--m_num_unbound[user - num_positives] == 0)
                    m_ready.push_back(user - num_positives);
            }
            else if (!m_placed[user] && !m_touched[user])
            {
                m_touched[user] = true;
                m_touched_list.push_back(user);
            }
        }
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
    // The literals not placed by their estimates, least first, the first of
    // equal ones first: an entry whose estimate is no longer the literal's
    // is passed over.
    using Queued = std::pair<double, std::uint32_t>;
    const auto later = std::greater<Queued> {};
    m_estimates.resize(num_positives);
    m_queue.clear();
    for (std::uint32_t i = 0; i < num_positives; ++i)
    {
        m_estimates[i] = estimate(i);
        m_queue.emplace_back(m_estimates[i], i);
    }
    std::ranges::make_heap(m_queue, later);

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
            if (!is_bound(term))
                bind(term.value);
        for (const auto touched : m_touched_list)
        {
            m_touched[touched] = false;
            m_estimates[touched] = estimate(touched);
            m_queue.emplace_back(m_estimates[touched], touched);
            std::ranges::push_heap(m_queue, later);
        }
        m_touched_list.clear();
        exclude_ready_negatives();
    };

    exclude_ready_negatives();
    if (query.first)
        place(*query.first);
    while (!m_queue.empty())
    {
        std::ranges::pop_heap(m_queue, later);
        const auto [expected, i] = m_queue.back();
        m_queue.pop_back();
        if (!m_placed[i] && expected == m_estimates[i])
            place(i);
    }
    for (std::uint32_t variable = 0; variable < query.num_variables; ++variable)
    {
        if (m_bound[variable])
            continue;
        steps.push_back(Step { JoinPlan::StepKind::OBJECT, variable });
        bind(variable);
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
