// Times the Uns numerical and boolean kinds through the evaluation entry
// (`evaluate` on a constructor repository index: what classifiers call once
// per feature and state) against plain hand-written loops that compute the
// same values from the same data, on the initial state of a lifted task with
// n objects (n = 64, 1024, 10000): a line o0 -> o1 -> ... of `on` pairs and
// every second object `clear`. The plain loops get the pairs and objects as
// ready vectors; the engine reads them from the state. Kinds over constants
// show what a node of the engine costs (pool, record look-up, dispatch and
// the interning of the root) against the bare operation. Also counts heap
// allocations per evaluation once the builder's pools are warm (a global
// operator new counter). Built with the native tests; run
//     build/package/bench/uns_evaluation_bench [--objects N]
// (--objects: only the tasks of N objects, for profiling one size).

#include "kr/dl/uns/evaluation/evaluate.hpp"
#include "kr/dl/uns/saturating_arithmetic.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"
#include "reader/interner.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace
{
// Constant-initialized, so the counter already works when operator new is called during the
// dynamic initialization of other globals.
std::atomic<std::uint64_t> allocations { 0 };
}

// Replaces the global allocation function for the whole program, libraries linked into it
// included. The default array and nothrow forms forward here and are counted too; the overloads
// for over-aligned types are not.
void* operator new(std::size_t size)
{
    // Relaxed order is enough: only the number matters, and no other data is published through it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhausted memory below, so an empty
    // request asks for one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
    {
        return memory;
    }
    throw std::bad_alloc();
}
// The replaced operator new allocates with malloc, so free is its match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using namespace talvo::kr::dl::semantics;
using U = UnsFamilyTag;
using T = qel::LiftedTag;

// Every result is added here. Volatile reads and writes must be performed, so the compiler cannot
// drop the timed calls as unused.
volatile std::uint64_t sink = 0;

/// Best seconds per call of `run` over three rounds of enough calls to last
/// about 0.1 s.
double seconds_per_call(const std::function<std::uint64_t()>& run)
{
    // Calibration: the batch doubles until it lasts more than 0.1 s. A run of 1 ms passes through
    // 1, 2, 4, ... 64 calls and stops at 128. These calls also warm the caches and pools before
    // the rounds that count.
    std::uint64_t calls = 1;
    for (;;)
    {
        const auto start = std::chrono::steady_clock::now();
        for (std::uint64_t i = 0; i < calls; ++i)
        {
            sink = sink + run();
        }
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > 0.1)
        {
            break;
        }
        calls *= 2;
    }
    double best = 1e300;
    for (int round = 0; round < 3; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        for (std::uint64_t i = 0; i < calls; ++i)
        {
            sink = sink + run();
        }
        // The minimum is kept because interruptions by other work can only lengthen a round. The
        // clock is read twice per round, so its cost vanishes over the many calls.
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(calls));
    }
    return best;
}

/// The task of n objects, read as lifted from its text.
struct LineTask
{
    std::uint32_t n;
    std::shared_ptr<qel::planning::Task<T>> task;
    std::shared_ptr<qel::planning::StateRepository<T>> states;
    Builder builder;
    std::shared_ptr<DenotationRepository> denotations;
    std::shared_ptr<BasicConstructorRepository<U>> constructors;
    // Built from the builder and the denotation repository and declared after both, so it is
    // destroyed before them.
    std::unique_ptr<EvaluationContext<U, T>> context;
    DistanceBuffers buffers;

    explicit LineTask(std::uint32_t object_count) : n(object_count)
    {
        namespace fp = qel::formalism::planning;
        std::ostringstream problem;
        problem << "(define (problem line) (:domain line) (:objects";
        for (std::uint32_t i = 0; i < n; ++i)
        {
            problem << " o" << i;
        }
        problem << ")\n  (:init";
        // Written as i + 1 < n because n - 1 would wrap around for n = 0. For n = 64 this gives 63
        // pairs, and the loop below makes the 32 objects o0, o2, ... o62 clear. PlainLine's
        // constructor must produce the same facts, or compare ends the program.
        for (std::uint32_t i = 0; i + 1 < n; ++i)
        {
            problem << " (on o" << i << " o" << i + 1 << ")";
        }
        for (std::uint32_t i = 0; i < n; i += 2)
        {
            problem << " (clear o" << i << ")";
        }
        problem << ")\n  (:goal (marked o0)))\n";
        const auto domain = fp::PlanningDomain::from_text("(define (domain line) (:requirements :strips)\n"
                                                          "  (:predicates (on ?x ?y) (clear ?x) (marked ?x))\n"
                                                          "  (:action mark :parameters (?x) :precondition (clear ?x) :effect (marked ?x)))\n");
        task = std::make_shared<qel::planning::Task<T>>(fp::parse_task_text(domain, problem.str()));
        states = std::make_shared<qel::planning::StateRepository<T>>(0, task, false, std::make_shared<std::atomic<unsigned>>(1));
        denotations = DenotationRepositoryFactory().create(task->get_planning_domain());
        constructors = std::make_shared<BasicConstructorRepository<U>>(task->get_repository(), 0);
        context = std::make_unique<EvaluationContext<U, T>>(states->get_or_create_initial_state(), builder, *denotations);
    }

    template<typename C>
    zub::Index<Constructor<U, C>> parse(const std::string& text)
    {
        // std::get throws std::bad_variant_access if the text denotes another category than C. The
        // index has meaning only together with this task's constructor repository, so texts are
        // parsed again for each object count.
        return std::get<ConstructorView<Constructor<U, C>, U>>(parse_constructor(text, *constructors)).get_index();
    }

    /// The value the entry gives for `index`, read from the interned record.
    template<typename C>
    std::uint64_t evaluate_value(zub::Index<Constructor<U, C>> index)
    {
        // Widened to 64 bits so that numerical and boolean kinds fit the one function type that
        // the timing helpers take.
        return evaluate(*constructors, index, *context, buffers).get_data().value;
    }
};

// Rounds up: 64 objects need 2 words, 1024 need 32 and 10000 need 313. The 64-bit result makes
// offsets such as a * row 64-bit as well.
std::uint64_t words_per_row(std::uint32_t n) { return (n + 31) / 32; }

/// The plain loops: the words of the `on` role and the `clear` concept from
/// ready vectors, counts, a breadth-first search.
struct PlainLine
{
    // The constructor fills `on` and `clear` once. The other vectors are scratch space that keeps
    // its capacity between calls, so the plain loops stop allocating after their first call.
    std::uint32_t n;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> on;
    std::vector<std::uint32_t> clear;
    std::vector<std::uint32_t> role;
    std::vector<std::uint32_t> concept_words;
    std::vector<std::uint32_t> queue;
    std::vector<std::uint32_t> distances;

    explicit PlainLine(std::uint32_t object_count) : n(object_count)
    {
        for (std::uint32_t i = 0; i + 1 < n; ++i)
        {
            on.emplace_back(i, i + 1);
        }
        for (std::uint32_t i = 0; i < n; i += 2)
        {
            clear.push_back(i);
        }
    }

    void build_role()
    {
        const auto row = words_per_row(n);
        // The matrix is zeroed and refilled on every call, so this is part of the measured time:
        // for n = 10000 it is 3,130,000 words for 9,999 pairs.
        role.assign(n * row, 0);
        for (const auto& [a, b] : on)
        {
            // Row a holds the successors of a, one bit each. With n = 64 the pair (40, 41) sets
            // bit 9 of word 40 * 2 + 1 = 81.
            role[a * row + b / 32] |= 1u << (b % 32);
        }
    }

    void build_clear()
    {
        concept_words.assign(words_per_row(n), 0);
        for (const auto object : clear)
        {
            concept_words[object / 32] |= 1u << (object % 32);
        }
    }

    static std::uint32_t count(const std::vector<std::uint32_t>& words)
    {
        // Summed in 64 bits, since a role can hold n * n pairs, which reaches 2^32 at n = 65536;
        // saturate then brings the total down to the 32-bit result.
        std::uint64_t total = 0;
        for (const auto word : words)
        {
            total += static_cast<std::uint64_t>(std::popcount(word));
        }
        return saturate(total);
    }

    std::uint32_t role_count()
    {
        build_role();
        return count(role);
    }

    std::uint32_t clear_count()
    {
        build_clear();
        return count(concept_words);
    }

    /// Steps from o0 to o(n-1) along `on`.
    std::uint32_t distance()
    {
        // Rebuilding the role here puts the cost of forming the bit matrix into the plain time of
        // this case too.
        build_role();
        const auto row = words_per_row(n);
        // Needs at least two objects: the target is compared only with successors found by a step,
        // never with the start o0.
        const std::uint32_t target = n - 1;
        queue.clear();
        distances.assign(n, infinite_value);
        queue.push_back(0);
        distances[0] = 0;
        // The queue is walked by index because push_back may move its storage. Nothing is removed,
        // and each object enters at most once, so it never exceeds n entries.
        for (std::size_t next = 0; next < queue.size(); ++next)
        {
            const auto object = queue[next];
            for (std::uint64_t k = 0; k < row; ++k)
            {
                // word & (word - 1) clears the lowest set bit, so the loop runs once per
                // successor. For object 40 of 64, word k = 1 has only bit 9 set, which gives
                // successor 32 + 9 = 41.
                for (std::uint32_t word = role[object * row + k]; word != 0; word &= word - 1)
                {
                    const auto successor = static_cast<std::uint32_t>(k * 32 + static_cast<std::uint64_t>(std::countr_zero(word)));
                    // infinite_value doubles as the mark of an object not reached yet.
                    // Breadth-first order makes the first distance found the shortest, so later
                    // arrivals are skipped.
                    if (distances[successor] != infinite_value)
                    {
                        continue;
                    }
                    distances[successor] = distances[object] + 1;
                    // On the line the target is the last object found, so the early return still
                    // comes after the rows of nearly all objects have been read.
                    if (successor == target)
                    {
                        return distances[successor];
                    }
                    queue.push_back(successor);
                }
            }
        }
        return infinite_value;
    }
};

void report(const char* name, std::uint32_t n, double engine, double plain, double allocations_per_call)
{
    // Both times arrive in seconds and are printed in microseconds. The last column concerns the
    // engine only.
    std::printf("%-26s%8u%14.3f%14.3f%10.2f%12.2f\n", name, n, engine * 1e6, plain * 1e6, engine / plain, allocations_per_call);
}

/// Heap allocations per call of `run` once warm.
double allocations_per_call(const std::function<std::uint64_t()>& run)
{
    // One uncounted call first, so that what is allocated once, on first use, stays out of the
    // average.
    sink = sink + run();
    const auto before = allocations.load();
    for (int i = 0; i < 100; ++i)
    {
        sink = sink + run();
    }
    // An average over 100 calls: 5 allocations in all of them print as 0.05. The counter is
    // global, so allocations made by other threads meanwhile would be included.
    return static_cast<double>(allocations.load() - before) / 100.0;
}

void compare(const char* name, std::uint32_t n, const std::function<std::uint64_t()>& engine, const std::function<std::uint64_t()>& plain)
{
    // Checked before any timing, so no row is printed for a kind on which the two sides differ.
    if (engine() != plain())
    {
        std::fprintf(stderr, "%s: the engine gives %llu, the plain loop %llu\n", name, static_cast<unsigned long long>(engine()), static_cast<unsigned long long>(plain()));
        std::exit(1);
    }
    // C++ leaves the order of these three measurements open. None relies on another, as each warms
    // up by itself.
    report(name, n, seconds_per_call(engine), seconds_per_call(plain), allocations_per_call(engine));
}

/// A classifier-sized set of booleans over counts, distances and arithmetic.
std::vector<std::string> classifier_booleans(std::uint32_t n)
{
    const std::string on = "(r_atomic_state \"on\")";
    const std::string clear = "(c_atomic_state \"clear\")";
    // The only part of the texts that depends on n, which is why the set is generated anew for
    // each size.
    const std::string last = "(c_nominal \"o" + std::to_string(n - 1) + "\")";
    // The last entry counts the objects whose successors all lie in the empty concept. On the line
    // that is just o(n-1), which has no successor.
    const std::vector<std::string> numbers { "(n_count " + clear + ")",
                                             "(n_count " + on + ")",
                                             "(n_count (c_some " + on + " " + clear + "))",
                                             "(n_distance (c_nominal \"o0\") " + on + " " + last + ")",
                                             "(n_distance " + clear + " " + on + " (c_not " + clear + "))",
                                             "(n_count (c_all " + on + " (c_bot)))" };
    const std::vector<std::string> comparisons { "n_lt", "n_le", "n_eq", "n_neq", "n_gt", "n_ge" };
    const std::vector<std::string> operations { "n_add", "n_sub", "n_mul", "n_div", "n_min", "n_max" };
    std::vector<std::string> booleans;
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        // The six numbers form 15 pairs, but the cap stops at 12: five with i = 0, four with i =
        // 1, three with i = 2.
        for (std::size_t j = i + 1; j < numbers.size() && booleans.size() < 12; ++j)
        {
            // The position of the new entry selects comparison, operation and constant. For k = 4
            // these are n_gt, n_min and 2, applied to numbers 0 and 5. Entries k and k + 6 share
            // all three and differ only in their numbers.
            const auto k = booleans.size();
            booleans.push_back("(" + comparisons[k % 6] + " (" + operations[k % 6] + " " + numbers[i] + " (n_const " + std::to_string(k % 3 + 1) + ")) " + numbers[j] + ")");
        }
    }
    // Reads pairs up to booleans[11], so all 12 comparisons must exist by now. It adds six
    // entries, alternating b_and and b_or; with the two below the set has 20.
    for (std::size_t k = 0; k + 1 < 12; k += 2)
    {
        booleans.push_back(std::string(k % 4 == 0 ? "(b_and " : "(b_or ") + booleans[k] + " (b_not " + booleans[k + 1] + "))");
    }
    booleans.push_back("(b_eq (b_nonempty " + clear + ") (b_const true))");
    // False on the line, where no two objects are linked in both directions.
    booleans.push_back("(b_nonempty (r_and " + on + " (r_inverse " + on + ")))");
    return booleans;
}
}

int main(int argc, char** argv)
{
    // Zero stands for all sizes, which is also what atoi yields for text that is not a number. A
    // count other than the three below leaves only the table's heading.
    std::uint32_t only = 0;
    if (argc == 3 && std::strcmp(argv[1], "--objects") == 0)
    {
        only = static_cast<std::uint32_t>(std::atoi(argv[2]));
    }
    std::printf("%-26s%8s%14s%14s%10s%12s\n", "kind", "n", "engine us", "plain us", "ratio", "allocs/eval");
    for (const std::uint32_t n : { 64u, 1024u, 10000u })
    {
        if (only != 0 && n != only)
        {
            continue;
        }
        LineTask task(n);
        PlainLine plain(n);
        const auto role_count = task.parse<NumericalTag>("(n_count (r_atomic_state \"on\"))");
        compare("Count of a role", n, [&] { return task.evaluate_value(role_count); }, [&] { return std::uint64_t { plain.role_count() }; });
        const auto distance = task.parse<NumericalTag>("(n_distance (c_nominal \"o0\") (r_atomic_state \"on\") (c_nominal \"o" + std::to_string(n - 1) + "\"))");
        compare("Distance", n, [&] { return task.evaluate_value(distance); }, [&] { return std::uint64_t { plain.distance() }; });
        // The text counts `clear` twice. With n = 64 the count is 32, and 96 + 4294967290 exceeds
        // the 32-bit range; the other branch divides by zero. Both sides must therefore agree on
        // these edge cases as well.
        const auto arithmetic = task.parse<NumericalTag>("(n_min (n_add (n_mul (n_count (c_atomic_state \"clear\")) (n_const 3)) (n_const 4294967290)) "
                                                         "(n_sub (n_div (n_count (c_atomic_state \"clear\")) (n_const 0)) (n_const 7)))");
        // The same shape without any state data: 2000000000 * 3 already exceeds 32 bits.
        const auto constants = task.parse<NumericalTag>("(n_min (n_add (n_mul (n_const 2000000000) (n_const 3)) (n_const 4294967290)) "
                                                        "(n_sub (n_div (n_const 9) (n_const 0)) (n_const 7)))");
        std::uint32_t nine = 9;
        compare("Arithmetic of constants",
                n,
                [&] { return task.evaluate_value(constants); },
                [&]
                {
                    // The volatile read keeps the compiler from computing the division ahead of
                    // time.
                    const auto nine_read = *static_cast<volatile std::uint32_t*>(&nine);
                    return std::uint64_t { std::min(saturating_add(saturating_mul(2000000000u, 3), 4294967290u), saturating_sub(saturating_div(nine_read, 0), 7)) };
                });
        // The engine compares 5 and the plain side nine, but both comparisons are true, so the
        // values agree as 1.
        const auto constant_comparison = task.parse<BooleanTag>("(n_lt (n_const 5) (n_const 4294967295))");
        compare("Comparison of constants",
                n,
                [&] { return task.evaluate_value(constant_comparison); },
                [&] { return std::uint64_t { *static_cast<volatile std::uint32_t*>(&nine) < infinite_value }; });
        compare("Arithmetic over counts",
                n,
                [&] { return task.evaluate_value(arithmetic); },
                [&]
                {
                    // Counted twice on purpose, once for each occurrence in the engine's text.
                    const auto clear = plain.clear_count();
                    const auto again = plain.clear_count();
                    return std::uint64_t { std::min(saturating_add(saturating_mul(clear, 3), 4294967290u), saturating_sub(saturating_div(again, 0), 7)) };
                });
        const auto comparison = task.parse<BooleanTag>("(n_lt (n_count (c_atomic_state \"clear\")) (n_count (r_atomic_state \"on\")))");
        compare("Comparison of counts", n, [&] { return task.evaluate_value(comparison); }, [&] { return std::uint64_t { plain.clear_count() < plain.role_count() }; });

        // Parsed once before timing, so reading the texts is not measured.
        std::vector<zub::Index<Constructor<U, BooleanTag>>> booleans;
        for (const auto& text : classifier_booleans(n))
        {
            booleans.push_back(task.parse<BooleanTag>(text));
        }
        // Returning the number of true booleans makes the result depend on every evaluation. There
        // is no plain counterpart, hence no check and dashes in two columns.
        const auto evaluate_set = [&]
        {
            std::uint64_t truths = 0;
            for (const auto index : booleans)
            {
                truths += task.evaluate_value(index);
            }
            return truths;
        };
        const auto seconds = seconds_per_call(evaluate_set);
        // Divides by the size of the set: 100 us for 20 booleans prints as 5.000 us each and
        // 200000 evaluations/s.
        std::printf("%-26s%8u%14.3f%14s%10s%12.2f   (%zu booleans, %.0f evaluations/s)\n",
                    "Boolean set, per boolean",
                    n,
                    seconds / static_cast<double>(booleans.size()) * 1e6,
                    "-",
                    "-",
                    allocations_per_call(evaluate_set) / static_cast<double>(booleans.size()),
                    booleans.size(),
                    static_cast<double>(booleans.size()) / seconds);
    }
    return 0;
}
