// Times the evaluation engine's intersection, union, negation and
// transitive-closure kinds against plain hand-written loops over the same
// words, on states of 64, 1024 and 10,000 objects, and prints the time per
// evaluation of both and their ratio.
//
// The engine side runs the kind function as evaluation does (its working
// denotation from the builder, each child looked up in per-state caches that
// already hold it, the dispatch on the kind the builder remembers) but interns nothing;
// the loop side computes the same words from copies of the children's words
// into a vector of its own. Both results are compared word by word.
//
// Built with the native tests (VUREVOZ_BUILD_TESTS=ON), never run by ctest:
//     build/package/bench/bench_denotation_kinds [--seconds S] [--objects N] [--kind NAME]
// (--objects: only the states of N objects, --kind: only the kind of that
// name, as the table names it; for profiling one size or one kind).

#include "foundation/stack_room.hpp"
#include "kr/dl/semantics/cached_engine.hpp"
#include "qel/formalism/planning/planning_domain.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"
#include "reader/interner.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using namespace talvo::kr::dl::semantics;
using B = BaseFamilyTag;
using qel::GroundTag;
namespace fp = qel::formalism::planning;
using Words = std::vector<std::uint32_t>;

constexpr const char* domain_text = "(define (domain bench) (:requirements :strips) (:predicates (p ?x) (q ?x) (r ?x ?y)))";

/// n objects: p holds for the even ones, q for the multiples of three, r
/// links each object to the next within blocks of four (a sparse role whose
/// closure stays small).
std::string problem_text(std::uint32_t n)
{
    std::string objects, init;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        objects += fmt::format(" o{}", i);
        if (i % 2 == 0)
        {
            init += fmt::format(" (p o{})", i);
        }
        if (i % 3 == 0)
        {
            init += fmt::format(" (q o{})", i);
        }
        if (i % 4 != 3 && i + 1 < n)
        {
            init += fmt::format(" (r o{} o{})", i, i + 1);
        }
    }
    return fmt::format("(define (problem bench) (:domain bench) (:objects{}) (:init{}) (:goal (and)))", objects, init);
}

/// The initial state of the task of n objects with an evaluation context
/// and caches over it.
struct Setting
{
    std::shared_ptr<qel::planning::Task<GroundTag>> task;
    std::shared_ptr<qel::planning::StateRepository<GroundTag>> states;
    Builder builder;
    std::shared_ptr<DenotationRepository> denotations;
    std::shared_ptr<BasicConstructorRepository<B>> constructors;
    std::unique_ptr<EvaluationContext<B, GroundTag>> context;
    DenotationCaches<B> caches;
    DistanceBuffers buffers;
    /// The room of the stack of the thread that runs the cases.
    zub::StackRoom stack_room;

    explicit Setting(std::uint32_t n)
    {
        const auto domain = fp::PlanningDomain::from_text(domain_text);
        task = std::make_shared<qel::planning::Task<GroundTag>>(fp::ground(fp::parse_task_text(domain, problem_text(n))));
        states = std::make_shared<qel::planning::StateRepository<GroundTag>>(0, task, false, std::make_shared<std::atomic<unsigned>>(1));
        denotations = DenotationRepositoryFactory().create(task->get_planning_domain());
        constructors = std::make_shared<BasicConstructorRepository<B>>(task->get_repository(), 0);
        context = std::make_unique<EvaluationContext<B, GroundTag>>(states->get_or_create_initial_state(), builder, *denotations);
    }

    template<typename C>
    ConstructorView<Constructor<B, C>, B> parse(const std::string& text)
    {
        return std::get<ConstructorView<Constructor<B, C>, B>>(parse_constructor(text, *constructors));
    }

    /// The interned words of a constructor, evaluated through the caches.
    template<typename C>
    Words words(const ConstructorView<Constructor<B, C>, B>& constructor)
    {
        const auto view = evaluate(constructor.get_repository(), constructor.get_index(), *context, caches, buffers);
        const auto span = all_words(view);
        return Words(span.begin(), span.end());
    }
};

/// A timed computation; given a vector, it also copies its result there.
using Run = std::function<void(Words*)>;

/// Nanoseconds per call of `run`, the best of three rounds of at least
/// `seconds` each. The clock is read once per batch of calls, batches
/// doubling while one lasts under 10 us: reading it takes tens of
/// nanoseconds on some machines, as long as a short call.
double time_per_call(double seconds, const Run& run)
{
    using Clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < 3; ++round)
    {
        std::uint64_t calls = 0;
        std::uint64_t batch = 1;
        const auto start = Clock::now();
        std::chrono::duration<double> elapsed {};
        do
        {
            for (std::uint64_t call = 0; call < batch; ++call)
            {
                run(nullptr);
            }
            calls += batch;
            const auto previous = elapsed;
            elapsed = Clock::now() - start;
            if (elapsed - previous < std::chrono::microseconds(10))
            {
                batch *= 2;
            }
        } while (elapsed.count() < seconds);
        best = std::min(best, elapsed.count() * 1e9 / static_cast<double>(calls));
    }
    return best;
}

/// Warshall over n rows of ceil(n/32) words, as the engine closes a role.
void close_rows(Words& rows, std::uint32_t n)
{
    const std::uint64_t width = words_per_row(n);
    for (std::uint64_t k = 0; k < n; ++k)
    {
        const std::uint32_t* pivot = rows.data() + k * width;
        for (std::uint64_t j = 0; j < n; ++j)
        {
            std::uint32_t* row = rows.data() + j * width;
            if ((row[k / 32] >> (k % 32)) & 1U)
            {
                for (std::uint64_t w = 0; w < width; ++w)
                {
                    row[w] |= pivot[w];
                }
            }
        }
    }
}

struct Case
{
    const char* name;
    const char* text;
    bool role;
};

constexpr Case cases[] = {
    { "intersection", "(c_and (c_atomic_state \"p\") (c_atomic_state \"q\"))", false },
    { "union", "(c_or (c_atomic_state \"p\") (c_atomic_state \"q\"))", false },
    { "negation", "(c_not (c_atomic_state \"p\"))", false },
    { "transitive closure", "(r_transitive_closure (r_atomic_state \"r\"))", true },
};

/// The hand-written loop of a case over copies of the children's words,
/// into a result vector of its own.
Run plain_loop(const Case& item, Setting& setting, std::uint32_t n)
{
    const std::string name = item.name;
    auto result = std::make_shared<Words>();
    const auto finish = [result](Words* out)
    {
        if (out != nullptr)
        {
            *out = *result;
        }
    };
    if (item.role)
    {
        auto rows = setting.words(setting.parse<RoleTag>("(r_atomic_state \"r\")"));
        return [rows, n, result, finish](Words* out)
        {
            *result = rows;
            close_rows(*result, n);
            finish(out);
        };
    }
    const auto p = setting.words(setting.parse<ConceptTag>("(c_atomic_state \"p\")"));
    const auto q = setting.words(setting.parse<ConceptTag>("(c_atomic_state \"q\")"));
    result->assign(p.size(), 0);
    if (name == "negation")
    {
        const std::uint32_t tail = n % 32 == 0 ? 0xFFFFFFFFU : (1U << (n % 32)) - 1;
        return [p, tail, result, finish](Words* out)
        {
            auto& words = *result;
            for (std::size_t k = 0; k < p.size(); ++k)
            {
                words[k] = ~p[k];
            }
            words.back() &= tail;
            finish(out);
        };
    }
    const bool is_union = name == "union";
    return [p, q, is_union, result, finish](Words* out)
    {
        auto& words = *result;
        if (is_union)
        {
            for (std::size_t k = 0; k < p.size(); ++k)
            {
                words[k] = p[k] | q[k];
            }
        }
        else
        {
            for (std::size_t k = 0; k < p.size(); ++k)
            {
                words[k] = p[k] & q[k];
            }
        }
        finish(out);
    };
}

/// The engine's kind function with its children in the caches.
template<typename C>
Run engine_kind(Setting& setting, const std::string& text)
{
    const auto constructor = setting.parse<C>(text);
    setting.words(constructor); // the children (and the case itself) enter the caches
    auto frame = std::make_shared<CachedFrame<EvaluationContext<B, GroundTag>, DenotationCaches<B>>>(*setting.context, setting.buffers, setting.stack_room, setting.caches);
    return [frame, constructor](Words* out)
    {
        const auto working = compute_denotation(constructor.get_repository(), constructor.get_index(), *frame);
        if (out != nullptr)
        {
            out->assign(working->words.begin(), working->words.end());
        }
    };
}
}

int main(int argc, char** argv)
{
    double seconds = 0.2;
    std::uint32_t only = 0;
    const char* only_kind = nullptr;
    for (int k = 1; k + 1 < argc; k += 2)
    {
        if (std::strcmp(argv[k], "--seconds") == 0)
        {
            seconds = std::atof(argv[k + 1]);
        }
        else if (std::strcmp(argv[k], "--objects") == 0)
        {
            only = static_cast<std::uint32_t>(std::atoi(argv[k + 1]));
        }
        else if (std::strcmp(argv[k], "--kind") == 0)
        {
            only_kind = argv[k + 1];
        }
    }
    fmt::print("{:<20} {:>7} {:>16} {:>16} {:>7}\n", "kind", "objects", "engine ns/eval", "loop ns/eval", "ratio");
    bool agree = true;
    for (const std::uint32_t n : { 64U, 1024U, 10000U })
    {
        if (only != 0 && n != only)
        {
            continue;
        }
        Setting setting(n);
        for (const auto& item : cases)
        {
            if (only_kind != nullptr && std::strcmp(only_kind, item.name) != 0)
            {
                continue;
            }
            const auto engine = item.role ? engine_kind<RoleTag>(setting, item.text) : engine_kind<ConceptTag>(setting, item.text);
            const auto loop = plain_loop(item, setting, n);
            const double engine_ns = time_per_call(seconds, engine);
            const double loop_ns = time_per_call(seconds, loop);
            Words engine_words, loop_words;
            engine(&engine_words);
            loop(&loop_words);
            agree = agree && engine_words == loop_words;
            fmt::print("{:<20} {:>7} {:>16.1f} {:>16.1f} {:>7.2f}\n", item.name, n, engine_ns, loop_ns, engine_ns / loop_ns);
        }
    }
    fmt::print("{}\n", agree ? "results agree" : "RESULTS DIFFER");
    return agree ? 0 : 1;
}
