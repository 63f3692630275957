#pragma once

#include "core/join.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qel::core
{
/// A rule of a Datalog program: a conjunctive query whose bindings yield
/// new tuples. `grown[i]` names the program relation that positive literal i
/// reads, or is empty where the literal reads a relation that stays fixed.
struct SemiNaiveRule
{
    std::uint32_t num_variables = 0;
    std::vector<std::uint32_t> start;  ///< variables fixed before the join, `unbound` elsewhere
    std::vector<JoinLiteral> positives;
    std::vector<std::optional<std::uint32_t>> grown;
    std::vector<JoinLiteral> negatives;
    /// Plans by the literal the evaluation starts from, then for the rule
    /// that reads no program relation.
    std::vector<PlanCache> plans;
};

/// New tuples found while a rule is evaluated; they join their relations
/// once the rule's evaluation ends, duplicates dropped.
class NewTuples
{
public:
    void add(std::uint32_t relation, std::span<const std::uint32_t> objects)
    {
        m_offsets.push_back(m_objects.size());
        m_relations.push_back(relation);
        m_objects.insert(m_objects.end(), objects.begin(), objects.end());
    }

    /// The same for the objects of `terms` under `binding`.
    void add(std::uint32_t relation, std::span<const TermRef> terms, const std::vector<std::uint32_t>& binding)
    {
        m_offsets.push_back(m_objects.size());
        m_relations.push_back(relation);
        for (const auto& term : terms)
            m_objects.push_back(term.is_variable ? binding[term.value] : term.value);
    }

    std::size_t size() const { return m_relations.size(); }
    std::uint32_t relation(std::size_t i) const { return m_relations[i]; }
    std::span<const std::uint32_t> objects(std::size_t i, std::uint32_t arity) const { return std::span(m_objects).subspan(m_offsets[i], arity); }

    void clear()
    {
        m_offsets.clear();
        m_relations.clear();
        m_objects.clear();
    }

private:
    std::vector<std::size_t> m_offsets;
    std::vector<std::uint32_t> m_relations;
    std::vector<std::uint32_t> m_objects;
};

/// Evaluates rules to their fixpoint semi-naively: each round evaluates a
/// rule once per literal over a program relation, that literal limited to the
/// tuples new in the last round, the literals before it to older tuples and
/// those after it to all but this round's. So every binding of a rule is
/// found exactly once, in the round after its last tuple appeared; a rule
/// that reads no program relation is evaluated in the first round only.
class SemiNaive
{
public:
    /// Calls `on_binding(rule number, binding, new_tuples)` for every binding
    /// of every rule; the tuples it adds to `new_tuples` join `relations`
    /// (indexed by program relation number) when that rule's turn ends. The
    /// relations' present tuples count as new in the first round.
    /// `progress()` runs at each step of the joins (see `Joiner::run`) and
    /// for each new tuple added; where it throws, the evaluation ends with
    /// the relations holding some of the tuples found, none twice.
    template<typename OnBinding, typename Progress = NoJoinProgress>
    void run(std::span<SemiNaiveRule> rules, std::span<Relation* const> relations, std::uint32_t num_objects, OnBinding&& on_binding, Progress&& progress = {})
    {
        m_old_end.assign(relations.size(), 0);
        m_new_end.resize(relations.size());
        for (std::size_t r = 0; r < relations.size(); ++r)
            m_new_end[r] = relations[r]->size();
        for (bool first_round = true;; first_round = false)
        {
            for (std::uint32_t number = 0; number < rules.size(); ++number)
            {
                auto& rule = rules[number];
                m_new_tuples.clear();
                const auto visit = [&](const std::vector<std::uint32_t>& binding) { on_binding(number, binding, m_new_tuples); };
                evaluate(rule, num_objects, first_round, visit, progress);
                for (std::size_t i = 0; i < m_new_tuples.size(); ++i)
                {
                    progress();
                    auto& relation = *relations[m_new_tuples.relation(i)];
                    const auto objects = m_new_tuples.objects(i, relation.arity());
                    if (!relation.contains(objects))
                        relation.add(objects);
                }
            }
            bool grown = false;
            for (std::size_t r = 0; r < relations.size(); ++r)
            {
                m_old_end[r] = m_new_end[r];
                m_new_end[r] = relations[r]->size();
                grown = grown || m_old_end[r] != m_new_end[r];
            }
            if (!grown)
                return;
        }
    }

private:
    template<typename Visit, typename Progress>
    void evaluate(SemiNaiveRule& rule, std::uint32_t num_objects, bool first_round, const Visit& visit, Progress& progress)
    {
        JoinQuery query { rule.positives, rule.negatives, rule.num_variables, num_objects, std::nullopt };
        bool reads_program = false;
        for (std::uint32_t driver = 0; driver < rule.positives.size(); ++driver)
        {
            if (!rule.grown[driver])
                continue;
            reads_program = true;
            bool empty = false;
            for (std::uint32_t i = 0; i < rule.positives.size(); ++i)
            {
                if (!rule.grown[i])
                    continue;
                auto& literal = rule.positives[i];
                literal.begin = i == driver ? m_old_end[*rule.grown[i]] : 0;
                literal.end = i < driver ? m_old_end[*rule.grown[i]] : m_new_end[*rule.grown[i]];
                empty = empty || literal.begin >= literal.end;
            }
            if (empty)
                continue;
            query.first = driver;
            m_binding = rule.start;
            m_joiner.run(query, plan_of(rule, driver, query), m_binding, visit, progress);
        }
        if (!reads_program && first_round)
        {
            m_binding = rule.start;
            m_joiner.run(query, plan_of(rule, static_cast<std::uint32_t>(rule.positives.size()), query), m_binding, visit, progress);
        }
    }

    const JoinPlan& plan_of(SemiNaiveRule& rule, std::uint32_t driver, const JoinQuery& query)
    {
        rule.plans.resize(rule.positives.size() + 1);
        return rule.plans[driver].get(m_joiner, query, rule.start);
    }

    std::vector<std::uint32_t> m_old_end;
    std::vector<std::uint32_t> m_new_end;
    NewTuples m_new_tuples;
    Joiner m_joiner;
    std::vector<std::uint32_t> m_binding;
};
}
