// Ext evaluation where Python cannot look: the builder's pools and the
// denotation repository after failed evaluations of the reference kinds and
// of constructors that hold no kind, and copies of a context with registers
// and arguments.

#include "error_text.hpp"
#include "kr/dl/ext/evaluation/evaluate.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"
#include "reader/declaration_scope.hpp"
#include "reader/interner.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace evaluation_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using namespace talvo::kr::dl::semantics;
using X = ExtFamilyTag;
using qel::GroundTag;
namespace fp = qel::formalism::planning;

/// The initial state of a problem of the `evaluation` fixtures, ground, with
/// a builder, a denotation repository and an Ext constructor repository that
/// declares the concept register x (slot 1) and the concept and role
/// arguments c and r (identifier 0).
struct ExtEvaluation
{
    // The task is made first: the states, the denotation repository and the constructor repository
    // are all built from it or from its parts.
    std::shared_ptr<qel::planning::Task<GroundTag>> task;
    std::shared_ptr<qel::planning::StateRepository<GroundTag>> states;
    Builder builder;
    std::shared_ptr<DenotationRepository> denotations;
    std::shared_ptr<BasicConstructorRepository<X>> constructors;

    explicit ExtEvaluation(const std::string& problem)
    {
        const std::string folder = std::string(PLANNING_FIXTURES) + "/evaluation/";
        const auto domain = fp::PlanningDomain::from_file(folder + "domain.pddl");
        task = std::make_shared<qel::planning::Task<GroundTag>>(fp::ground(fp::parse_task_file(domain, folder + problem)));
        states = std::make_shared<qel::planning::StateRepository<GroundTag>>(0, task, false, std::make_shared<std::atomic<unsigned>>(1));
        denotations = DenotationRepositoryFactory().create(task->get_planning_domain());
        // The constructor repository sits on the task's formalism repository, so predicate names
        // in parsed text resolve to the symbols that the states use.
        constructors = std::make_shared<BasicConstructorRepository<X>>(task->get_repository(), 0);
        // The names have to be declared before parse() runs, as it takes its scope from the
        // declarations in this repository. Register x uses slot 1 and not 0, so reading the wrong
        // slot shows.
        declare<Register<ConceptTag>>("x", 1);
        declare<Argument<ConceptTag>>("c", 0);
        declare<Argument<RoleTag>>("r", 0);
    }

    template<typename D>
    void declare(const char* name, std::uint32_t identifier)
    {
        zub::Data<D> record;
        record.name = zub::String(name);
        record.identifier = typename DeclarationTraits<D>::Identifier(identifier);
        // The index is not needed, because constructors find a declaration by its name. Declaring
        // equal content twice leaves one record.
        constructors->get_or_create(record);
    }

    EvaluationContext<X, GroundTag> context(const ContextArguments& arguments = {}, const ContextRegisters& registers = {})
    {
        // The context gets the fixture's own builder and denotation repository, so counts() can
        // measure what an evaluation leaves behind.
        return { states->get_or_create_initial_state(), builder, *denotations, arguments, registers };
    }

    template<typename C>
    ConstructorView<Constructor<X, C>, X> parse(const std::string& text)
    {
        // The parser returns a variant over the categories. Text of another category than C makes
        // std::get throw std::bad_variant_access, so a test with the wrong category stops here
        // instead of evaluating something else.
        return std::get<ConstructorView<Constructor<X, C>, X>>(parse_constructor(text, *constructors, *constructors->get_formalism_repository(), scope_of_repository(*constructors)));
    }

    /// The owned counts of the six pools, then the record counts of the
    /// four sets of the denotation repository.
    std::vector<std::uint64_t> counts() const
    {
        // Tests compare the whole list, so one pool that grew or one denotation that was stored is
        // enough to make two snapshots differ.
        return { builder.pool<WorkingDenotation<ConceptTag>>().owned_count(), builder.pool<WorkingDenotation<RoleTag>>().owned_count(),
                 builder.pool<DenotationKey<BooleanTag>>().owned_count(),     builder.pool<DenotationKey<NumericalTag>>().owned_count(),
                 builder.pool<DenotationKey<ConceptTag>>().owned_count(),     builder.pool<DenotationKey<RoleTag>>().owned_count(),
                 denotations->get_set<BooleanTag>().size(),                   denotations->get_set<NumericalTag>().size(),
                 denotations->get_set<ConceptTag>().size(),                   denotations->get_set<RoleTag>().size() };
    }

    /// Whether every pool holds every record it made.
    bool pools_idle() const
    {
        // A record still on loan keeps free_count() below owned_count(). The check covers the two
        // pools of working denotations, which hold the intermediate results of an evaluation.
        const auto idle = [](const auto& pool) { return pool.owned_count() == pool.free_count(); };
        return idle(builder.pool<WorkingDenotation<ConceptTag>>()) && idle(builder.pool<WorkingDenotation<RoleTag>>());
    }
};

/// A deep constructor that takes a working value of every category, run once
/// so that the pools have grown.
constexpr const char* warm_up = "(b_nonempty (c_and (c_some (r_and (r_universal) (r_universal)) (c_top)) (c_not (c_bot))))";
}

TEST(ExtEvaluation, AnArgumentOfAnotherObjectCountLeavesPoolsAndRepositoryAsTheyWere)
{
    ExtEvaluation chain("chain.pddl");
    // The second problem supplies denotations over a different number of objects. It stays alive
    // for the whole test because the context of the first one reads them.
    ExtEvaluation wide("objects33.pddl");
    const auto wide_context = wide.context();
    // An argument's identifier is its position in these lists: c and r have identifier 0 and read
    // the first element.
    const std::vector<DenotationView<ConceptTag>> concepts { evaluate(wide.parse<ConceptTag>("(c_top)"), wide_context) };
    const std::vector<DenotationView<RoleTag>> roles { evaluate(wide.parse<RoleTag>("(r_universal)"), wide_context) };
    const auto context = chain.context({ .concepts = concepts, .roles = roles });
    // The pools grow on first use. Without this run before the snapshot, a failed evaluation could
    // change the counts merely by making its first working values, and the comparison would say
    // nothing about records that were lost.
    evaluate(chain.parse<BooleanTag>(warm_up), context);
    const auto counts = chain.counts();

    // The size mismatch arises below the root in both texts, in an intersection and in an inverse,
    // so the exception has to pass through an outer evaluation that is already under way.
    for (const auto* text : { "(b_nonempty (c_and (c_top) (c_argument c)))", "(n_count (r_inverse (r_argument r)))" })
    {
        // One text is a Boolean and the other a numerical, so the parsed variant is visited
        // instead of being taken out with parse().
        EXPECT_EQ(message_of<std::invalid_argument>([&] { std::visit([&](const auto& view) { evaluate(view, context); }, parse_constructor(text, *chain.constructors, *chain.constructors->get_formalism_repository(), scope_of_repository(*chain.constructors))); }),
                  "BitsetSpan operands must have the same size.")
            << text;
        // Equal counts after a failure mean that no partial result was stored and no pool had to
        // make a replacement record.
        EXPECT_EQ(chain.counts(), counts);
        EXPECT_TRUE(chain.pools_idle());
    }
}

TEST(ExtEvaluation, RangeErrorsAndEmptyVariantsLeavePoolsAndRepositoryAsTheyWere)
{
    ExtEvaluation chain("chain.pddl");
    // The context has no arguments, although the repository declares c. Parsing therefore
    // succeeds, and the range is checked only during evaluation.
    const auto context = chain.context();
    evaluate(chain.parse<BooleanTag>(warm_up), context);
    const auto counts = chain.counts();

    EXPECT_EQ(message_of<std::out_of_range>([&] { evaluate(chain.parse<ConceptTag>("(c_or (c_top) (c_argument c))"), context); }),
              "concept argument identifier 0 is out of range; argument count is 0.");
    EXPECT_EQ(chain.counts(), counts);

    // A register may be declared without a slot. Its identifier is the maximum, 4294967295, which
    // evaluation refuses like any number outside the 4 slots. The new declaration does not disturb
    // the counts, as they cover denotations and not constructors.
    chain.declare<Register<RoleTag>>("none", RegisterIdentifier<RoleTag>::MAX);
    EXPECT_EQ(message_of<std::out_of_range>([&] { evaluate(chain.parse<ConceptTag>("(c_some (r_register none) (c_top))"), context); }),
              "role register identifier 4294967295 is out of range; max registers is 4.");
    EXPECT_EQ(chain.counts(), counts);

    // A register kind and a Base kind whose child holds no kind.
    zub::Data<Constructor<X, RoleTag>> empty;
    // A category record without a kind can be interned, so evaluation has to cope with finding
    // one.
    const auto empty_role = chain.constructors->get_or_create(empty).first;
    zub::Data<Concept<X, ExistentialQuantificationTag>> some;
    some.lhs = empty_role;
    // The right side is an ordinary register reference, while the left side is the empty role. The
    // expected message is the one of the empty variant.
    some.rhs = chain.parse<ConceptTag>("(c_register x)").get_index();
    zub::Data<Constructor<X, ConceptTag>> nested;
    nested.variant = chain.constructors->get_or_create(some).first;
    const auto nested_index = chain.constructors->get_or_create(nested).first;
    const auto before = chain.counts();
    // Evaluation is started from a repository and an index here. The empty role is met first as a
    // child and then as the root, and both fail with the same message.
    EXPECT_EQ(message_of<std::runtime_error>([&] { evaluate(*chain.constructors, nested_index, context); }), "variant::apply: no value");
    EXPECT_EQ(message_of<std::runtime_error>([&] { evaluate(*chain.constructors, empty_role, context); }), "variant::apply: no value");
    EXPECT_EQ(chain.counts(), before);
    EXPECT_TRUE(chain.pools_idle());
}

TEST(ExtEvaluation, ACopyOfAContextReadsTheSameRegistersAndArguments)
{
    ExtEvaluation chain("chain.pddl");
    const auto plain = chain.context();
    // The argument is computed with a context that has no arguments or registers of its own, and
    // its result then becomes argument 0 of the context under test.
    const std::vector<DenotationView<ConceptTag>> concepts { evaluate(chain.parse<ConceptTag>("(c_atomic_state \"clear\" false)"), plain) };
    ContextRegisters registers;
    // Slot 1 matches the declaration of x; the other slots stay unset.
    registers.concepts[1] = ObjectView(*chain.task->get_repository(), ObjectIndex(2));
    const auto original = chain.context({ .concepts = concepts }, registers);
    const auto copy = original;
    const auto moved = EvaluationContext<X, GroundTag>(EvaluationContext<X, GroundTag>(original));
    for (const auto* context : { &original, &copy, &moved })
    {
        // The register holds object 2. A union of {1, 2, 3} and an intersection of {2} are only
        // possible together if the argument is {1, 2, 3}, so the two lines check that both inputs
        // are read. A lost register or argument would change at least one of them.
        EXPECT_EQ(to_string(evaluate(chain.parse<ConceptTag>("(c_or (c_register x) (c_argument c))"), *context)), "concept{1, 2, 3}");
        EXPECT_EQ(to_string(evaluate(chain.parse<ConceptTag>("(c_and (c_register x) (c_argument c))"), *context)), "concept{2}");
    }
}
}
