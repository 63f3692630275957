#pragma once

// The initial state of a fixture problem, ground, with a builder, a
// denotation repository, a constructor repository of family F over the
// task's layer and an evaluation context; and the counts of the builder's
// pools and the repository's record sets, to check what an evaluation leaves.

#include "kr/dl/semantics/evaluate.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"
#include "reader/interner.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

template<typename F>
struct EvaluationFixture
{
    template<typename C>
    using View = talvo::kr::dl::ConstructorView<talvo::kr::dl::Constructor<F, C>, F>;

    std::shared_ptr<qel::planning::Task<qel::GroundTag>> task;
    std::shared_ptr<qel::planning::StateRepository<qel::GroundTag>> states;
    talvo::kr::dl::semantics::Builder builder;
    std::shared_ptr<talvo::kr::dl::semantics::DenotationRepository> denotations;
    std::shared_ptr<talvo::kr::dl::BasicConstructorRepository<F>> constructors;
    std::unique_ptr<talvo::kr::dl::semantics::EvaluationContext<F, qel::GroundTag>> context;

    /// `problem` of the fixture domain folder `domain` (tests/python/pddl/<domain>/).
    explicit EvaluationFixture(const std::string& problem, const std::string& domain = "evaluation")
    {
        namespace fp = qel::formalism::planning;
        const std::string folder = std::string(PLANNING_FIXTURES) + "/" + domain + "/";
        const auto planning_domain = fp::PlanningDomain::from_file(folder + "domain.pddl");
        task = std::make_shared<qel::planning::Task<qel::GroundTag>>(fp::ground(fp::parse_task_file(planning_domain, folder + problem)));
        states = std::make_shared<qel::planning::StateRepository<qel::GroundTag>>(0, task, false, std::make_shared<std::atomic<unsigned>>(1));
        denotations = talvo::kr::dl::semantics::DenotationRepositoryFactory().create(task->get_planning_domain());
        constructors = std::make_shared<talvo::kr::dl::BasicConstructorRepository<F>>(task->get_repository(), 0);
        context = std::make_unique<talvo::kr::dl::semantics::EvaluationContext<F, qel::GroundTag>>(states->get_or_create_initial_state(), builder, *denotations);
    }

    template<typename C>
    View<C> parse(const std::string& text)
    {
        return std::get<View<C>>(talvo::kr::dl::parse_constructor(text, *constructors));
    }

    /// The denotation indices of the constructors `texts`, parsed and evaluated in order.
    std::vector<std::uint32_t> evaluate_texts(const std::vector<std::string>& texts)
    {
        std::vector<std::uint32_t> indices;
        for (const auto& text : texts)
        {
            std::visit([&](const auto& view) { indices.push_back(talvo::kr::dl::semantics::evaluate(view, *context).get_index().value); },
                       talvo::kr::dl::parse_constructor(text, *constructors));
        }
        return indices;
    }

    /// Evaluates `texts` twice: after the first pass every pool holds every
    /// record it made; the second gives the same indices, takes no new record
    /// from a pool and adds nothing to the denotation repository.
    void expect_a_second_evaluation_takes_nothing_new(const std::vector<std::string>& texts)
    {
        const auto first = evaluate_texts(texts);
        const auto counts = pool_counts();
        const auto records = repository_counts();
        for (std::size_t pool = 0; pool < counts.size(); pool += 2)
        {
            EXPECT_EQ(counts[pool], counts[pool + 1]) << "pool " << pool / 2 << " holds every record it made";
        }
        EXPECT_EQ(evaluate_texts(texts), first);
        EXPECT_EQ(pool_counts(), counts);
        EXPECT_EQ(repository_counts(), records);
    }

    /// The owned and free counts of the six pools, working values then keys.
    std::vector<std::uint64_t> pool_counts() const
    {
        using namespace talvo::kr::dl;
        using namespace talvo::kr::dl::semantics;
        std::vector<std::uint64_t> counts;
        const auto add = [&](const auto& pool)
        {
            counts.push_back(pool.owned_count());
            counts.push_back(pool.free_count());
        };
        add(builder.pool<WorkingDenotation<ConceptTag>>());
        add(builder.pool<WorkingDenotation<RoleTag>>());
        add(builder.pool<DenotationKey<BooleanTag>>());
        add(builder.pool<DenotationKey<NumericalTag>>());
        add(builder.pool<DenotationKey<ConceptTag>>());
        add(builder.pool<DenotationKey<RoleTag>>());
        return counts;
    }

    /// The record counts of the four sets.
    std::vector<std::uint64_t> repository_counts() const
    {
        using namespace talvo::kr::dl;
        return { denotations->template get_set<BooleanTag>().size(), denotations->template get_set<NumericalTag>().size(),
                 denotations->template get_set<ConceptTag>().size(), denotations->template get_set<RoleTag>().size() };
    }
};
