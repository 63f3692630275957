// Times the evaluation engine on concepts over 64, 1,024 and 10,000 objects
// (roles and closures up to 1,024) and prints, per kind and object count:
//
//   base, ext    `evaluate` of one constructor made of kinds both families
//                share (atomic leaves), through the Base and the Ext engine;
//   engine       the Ext engine computing the kind over call arguments
//                (`compute_denotation`, no interning), so that only the
//                kind's own word loop and the engine around it are timed;
//   evaluate     the same with the result interned;
//   plain        a hand-written loop over the same 32-bit words computing
//                the same result into a vector that it reuses.
//
// Built with the native tests (VUREVOZ_BUILD_TESTS=ON) as
// build/package/bench/ext_evaluation_bench; not a test. Run:
//     build/package/bench/ext_evaluation_bench [seconds per measurement]

#include "foundation/stack_room.hpp"
#include "kr/dl/ext/evaluation/evaluate.hpp"
#include "kr/dl/ext/evaluation/references.hpp"
#include "kr/dl/semantics/engine.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"
#include "reader/declaration_scope.hpp"
#include "reader/interner.hpp"

#include <fmt/format.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using namespace talvo::kr::dl::semantics;
using qel::GroundTag;
namespace fp = qel::formalism::planning;

constexpr const char* domain_text = R"(
(define (domain bench)
  (:requirements :strips)
  (:predicates (block ?x) (clear ?x) (on ?x ?y) (done))
  (:action finish :parameters () :precondition (and) :effect (done)))
)";

/// n objects: every third one a block, every fifth one clear, o(i) on o(i+1)
/// for every i not divisible by 7 (chains of up to seven objects).
std::string problem_text(std::uint32_t count, bool with_roles)
{
    std::string objects;
    std::string init;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        objects += fmt::format(" o{}", i);
        if (i % 3 == 0)
            init += fmt::format(" (block o{})", i);
        if (i % 5 == 0)
            init += fmt::format(" (clear o{})", i);
        if (with_roles && i + 1 < count && i % 7 != 0)
            init += fmt::format(" (on o{} o{})", i, i + 1);
    }
    return fmt::format("(define (problem bench-{}) (:domain bench) (:objects{}) (:init{}) (:goal (done)))", count, objects, init);
}

/// Seconds per call of `run` over one measurement of at least `budget`
/// seconds. The clock is read once per batch of calls, batches doubling while
/// one lasts under 10 us: reading it takes tens of nanoseconds on some
/// machines, as long as a short call.
double measure(const std::function<void()>& run, double budget)
{
    using Clock = std::chrono::steady_clock;
    std::uint64_t calls = 0;
    std::uint64_t batch = 1;
    const auto start = Clock::now();
    double elapsed = 0;
    do
    {
        for (std::uint64_t call = 0; call < batch; ++call)
        {
            run();
        }
        calls += batch;
        const double previous = elapsed;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed - previous < 1e-5)
        {
            batch *= 2;
        }
    } while (elapsed < budget);
    return elapsed / static_cast<double>(calls);
}

/// Seconds per call of each of `runs`, the best of five rounds in which
/// every run is measured in turn for a fifth of `budget` (interleaved, so
/// that a slower phase of a shared machine does not favour one of them).
std::vector<double> seconds_per_call(const std::vector<std::function<void()>>& runs, double budget)
{
    std::vector<double> best(runs.size(), 1e30);
    for (int round = 0; round < 5; ++round)
    {
        for (std::size_t i = 0; i < runs.size(); ++i)
        {
            best[i] = std::min(best[i], measure(runs[i], budget / 5));
        }
    }
    return best;
}

/// The initial state of a generated task with a Base and an Ext constructor
/// repository, one builder and one denotation repository; the Ext repository
/// declares the concept arguments c0 and c1 and the role argument r0.
struct Bench
{
    std::shared_ptr<qel::planning::Task<GroundTag>> task;
    std::shared_ptr<qel::planning::StateRepository<GroundTag>> states;
    Builder builder;
    std::shared_ptr<DenotationRepository> denotations;
    std::shared_ptr<BasicConstructorRepository<BaseFamilyTag>> base;
    std::shared_ptr<BasicConstructorRepository<ExtFamilyTag>> ext;
    std::optional<EvaluationContext<BaseFamilyTag, GroundTag>> base_context;

    Bench(std::uint32_t count, bool with_roles)
    {
        const auto domain = fp::PlanningDomain::from_text(domain_text);
        task = std::make_shared<qel::planning::Task<GroundTag>>(fp::ground(fp::parse_task_text(domain, problem_text(count, with_roles))));
        states = std::make_shared<qel::planning::StateRepository<GroundTag>>(0, task, false, std::make_shared<std::atomic<unsigned>>(1));
        denotations = DenotationRepositoryFactory().create(task->get_planning_domain());
        base = std::make_shared<BasicConstructorRepository<BaseFamilyTag>>(task->get_repository(), 0);
        ext = std::make_shared<BasicConstructorRepository<ExtFamilyTag>>(task->get_repository(), 1);
        declare<Argument<ConceptTag>>("c0", 0);
        declare<Argument<ConceptTag>>("c1", 1);
        declare<Argument<RoleTag>>("r0", 0);
        base_context.emplace(states->get_or_create_initial_state(), builder, *denotations);
    }

    template<typename D>
    void declare(const char* name, std::uint32_t identifier)
    {
        zub::Data<D> record;
        record.name = zub::String(name);
        record.identifier = typename DeclarationTraits<D>::Identifier(identifier);
        ext->get_or_create(record);
    }

    EvaluationContext<ExtFamilyTag, GroundTag> ext_context(const ContextArguments& arguments = {})
    {
        return { states->get_or_create_initial_state(), builder, *denotations, arguments };
    }

    template<typename C, typename F>
    ConstructorView<Constructor<F, C>, F> parse(BasicConstructorRepository<F>& repository, const std::string& text)
    {
        if constexpr (std::is_same_v<F, ExtFamilyTag>)
            return std::get<ConstructorView<Constructor<F, C>, F>>(parse_constructor(text, repository, *repository.get_formalism_repository(), scope_of_repository(repository)));
        else
            return std::get<ConstructorView<Constructor<F, C>, F>>(parse_constructor(text, repository));
    }
};

/// One kind to time: its shared-kind text, its text over call arguments, the
/// category of both, and the plain loop computing the second's result from
/// the argument words.
struct Case
{
    const char* name;
    const char* shared_text;
    const char* argument_text;
    bool is_role;
    bool needs_roles;
    /// (result, concept c0 words, concept c1 words, role r0 words, n)
    std::function<void(std::vector<std::uint32_t>&, const std::vector<std::uint32_t>&, const std::vector<std::uint32_t>&, const std::vector<std::uint32_t>&, std::uint32_t)> plain;
};

std::uint32_t last_word_mask(std::uint32_t count) { return count % 32 == 0 ? 0xFFFFFFFFu : (1u << (count % 32)) - 1; }

const std::vector<Case>& cases()
{
    static const std::vector<Case> all {
        { "intersection", "(c_and (c_atomic_state \"block\") (c_atomic_state \"clear\"))", "(c_and (c_argument c0) (c_argument c1))", false, false,
          [](auto& out, const auto& a, const auto& b, const auto&, std::uint32_t)
          {
              for (std::size_t i = 0; i < a.size(); ++i)
                  out[i] = a[i] & b[i];
          } },
        { "negation", "(c_not (c_atomic_state \"block\"))", "(c_not (c_argument c0))", false, false,
          [](auto& out, const auto& a, const auto&, const auto&, std::uint32_t n)
          {
              for (std::size_t i = 0; i < a.size(); ++i)
                  out[i] = ~a[i];
              if (!out.empty())
                  out.back() &= last_word_mask(n);
          } },
        { "copy", nullptr, "(c_argument c0)", false, false,
          [](auto& out, const auto& a, const auto&, const auto&, std::uint32_t)
          {
              for (std::size_t i = 0; i < a.size(); ++i)
                  out[i] = a[i];
          } },
        { "value restriction", "(c_all (r_atomic_state \"on\") (c_atomic_state \"clear\"))", "(c_all (r_argument r0) (c_argument c0))", false, true,
          [](auto& out, const auto& c, const auto&, const auto& r, std::uint32_t n)
          {
              const std::size_t row_words = (n + 31) / 32;
              for (auto& word : out)
                  word = 0;
              for (std::uint32_t a = 0; a < n; ++a)
              {
                  bool subset = true;
                  for (std::size_t k = 0; k < row_words && subset; ++k)
                      subset = (r[a * row_words + k] & ~c[k]) == 0;
                  if (subset)
                      out[a / 32] |= 1u << (a % 32);
              }
          } },
        { "transitive closure", "(r_transitive_closure (r_atomic_state \"on\"))", "(r_transitive_closure (r_argument r0))", true, true,
          [](auto& out, const auto&, const auto&, const auto& r, std::uint32_t n)
          {
              const std::size_t row_words = (n + 31) / 32;
              out.assign(r.begin(), r.end());
              for (std::uint32_t k = 0; k < n; ++k)
                  for (std::uint32_t j = 0; j < n; ++j)
                      if ((out[j * row_words + k / 32] >> (k % 32)) & 1u)
                          for (std::size_t w = 0; w < row_words; ++w)
                              out[j * row_words + w] |= out[k * row_words + w];
          } },
    };
    return all;
}

template<typename C>
std::vector<std::uint32_t> stored_words(const DenotationView<C>& view)
{
    const auto words = view.get_repository().get_words(view.get_data().words);
    return { words.begin(), words.end() };
}

void run(std::uint32_t count, double budget)
{
    const bool with_roles = count <= 1024;
    Bench bench(count, with_roles);
    const auto& base_context = *bench.base_context;
    const std::vector<DenotationView<ConceptTag>> concepts { evaluate(bench.parse<ConceptTag>(*bench.base, "(c_atomic_state \"block\")"), base_context),
                                                             evaluate(bench.parse<ConceptTag>(*bench.base, "(c_atomic_state \"clear\")"), base_context) };
    const std::vector<DenotationView<RoleTag>> roles { evaluate(bench.parse<RoleTag>(*bench.base, "(r_atomic_state \"on\")"), base_context) };
    const auto ext_context = bench.ext_context({ .concepts = concepts, .roles = roles });
    const auto c0 = stored_words(concepts[0]);
    const auto c1 = stored_words(concepts[1]);
    const auto r0 = stored_words(roles[0]);

    for (const auto& entry : cases())
    {
        if (entry.needs_roles && !with_roles)
            continue;
        DistanceBuffers buffers;
        std::string base_ns = "-", ext_ns = "-", ratio = "-";
        if (entry.shared_text != nullptr)
        {
            const auto shared_run = [&](auto& repository, const auto& context) -> std::function<void()>
            {
                if (entry.is_role)
                {
                    const auto index = bench.parse<RoleTag>(repository, entry.shared_text).get_index();
                    return [&repository, &context, &buffers, index] { evaluate(repository, index, context, buffers); };
                }
                const auto index = bench.parse<ConceptTag>(repository, entry.shared_text).get_index();
                return [&repository, &context, &buffers, index] { evaluate(repository, index, context, buffers); };
            };
            const auto seconds = seconds_per_call({ shared_run(*bench.base, base_context), shared_run(*bench.ext, ext_context) }, budget);
            const double base_seconds = seconds[0];
            const double ext_seconds = seconds[1];
            base_ns = fmt::format("{:.0f}", base_seconds * 1e9);
            ext_ns = fmt::format("{:.0f}", ext_seconds * 1e9);
            ratio = fmt::format("{:.2f}", ext_seconds / base_seconds);
        }

        const zub::StackRoom stack_room;
        const PlainFrame<EvaluationContext<ExtFamilyTag, GroundTag>> frame(ext_context, buffers, stack_room);
        double engine_seconds = 0;
        double evaluate_seconds = 0;
        double plain_seconds = 0;
        std::vector<std::uint32_t> engine_words;
        std::vector<std::uint32_t> plain_words;
        const auto time_arguments = [&]<typename C>()
        {
            const auto index = bench.parse<C>(*bench.ext, entry.argument_text).get_index();
            engine_words = stored_words(evaluate(*bench.ext, index, ext_context, buffers));
            plain_words.assign(engine_words.size(), 0);
            const auto seconds = seconds_per_call({ [&] { static_cast<void>(compute_denotation(*bench.ext, index, frame)); },
                                                    [&] { evaluate(*bench.ext, index, ext_context, buffers); },
                                                    [&] { entry.plain(plain_words, c0, c1, r0, count); } },
                                                  budget);
            engine_seconds = seconds[0];
            evaluate_seconds = seconds[1];
            plain_seconds = seconds[2];
        };
        if (entry.is_role)
            time_arguments.template operator()<RoleTag>();
        else
            time_arguments.template operator()<ConceptTag>();

        if (plain_words != engine_words)
        {
            fmt::print(stderr, "{} over {} objects: the plain loop and the engine disagree\n", entry.name, count);
            std::exit(1);
        }
        fmt::print("{:<20} {:>6} {:>11} {:>11} {:>8} {:>11.0f} {:>11.0f} {:>11.0f} {:>8.2f} {:>8.2f}\n",
                   entry.name,
                   count,
                   base_ns,
                   ext_ns,
                   ratio,
                   engine_seconds * 1e9,
                   evaluate_seconds * 1e9,
                   plain_seconds * 1e9,
                   engine_seconds / plain_seconds,
                   evaluate_seconds / plain_seconds);
    }
}
}

int main(int argc, char** argv)
{
    const double budget = argc > 1 ? std::atof(argv[1]) : 0.5;
    fmt::print("{:<20} {:>6} {:>11} {:>11} {:>8} {:>11} {:>11} {:>11} {:>8} {:>8}\n",
               "kind",
               "n",
               "base ns",
               "ext ns",
               "ext/base",
               "engine ns",
               "evaluate ns",
               "plain ns",
               "eng/pl",
               "eval/pl");
    for (const std::uint32_t count : { 64u, 1024u, 10000u })
    {
        run(count, budget);
    }
}
