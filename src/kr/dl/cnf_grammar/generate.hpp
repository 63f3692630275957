#pragma once

// Feature generation: the options, statistics, status and results of
// enumerating Base features from a grammar in normal form and judging them
// on planning states.

#include "foundation/stop_poll.hpp"
#include "kr/dl/cnf_grammar/repository.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/dl/semantics/evaluation_context.hpp"
#include "kr/families.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace talvo::kr::dl::cnf_grammar
{

/// What a run did: candidates met, those pruned and those kept
/// (`num_generated == num_pruned + num_kept`), and its duration.
struct GenerateStatistics
{
    std::uint64_t num_generated = 0;
    std::uint64_t num_pruned = 0;
    std::uint64_t num_kept = 0;
    std::chrono::nanoseconds total_time { 0 };
};

/// How far a run goes: candidates up to `max_syntactic_complexity` (0
/// generates nothing), and at most `max_time` when it is set.
struct GenerateOptions
{
    std::uint64_t max_syntactic_complexity = 0;
    std::optional<std::chrono::nanoseconds> max_time;
};

/// How a run ended: it enumerated everything up to the complexity bound, or
/// it stopped at `max_time` with what it had kept by then.
enum class GenerateStatus : std::int32_t
{
    COMPLETED = 0,
    OUT_OF_TIME = 1,
};

template<typename F>
struct GenerateResultsFor;

/// The features a run kept, by category, in the order they were kept; each
/// a plain Base constructor of the output repository.
template<>
struct GenerateResultsFor<BaseFamilyTag>
{
    template<typename C>
    using Features = std::vector<ConstructorView<dl::Constructor<BaseFamilyTag, C>, BaseFamilyTag>>;

    GenerateStatistics statistics;
    GenerateStatus status = GenerateStatus::COMPLETED;
    Features<ConceptTag> concepts;
    Features<RoleTag> roles;
    Features<BooleanTag> booleans;
    Features<NumericalTag> numericals;
};

/// Made by the kr library. Enumerates the constructors that `grammar`
/// derives, bottom-up by syntactic complexity up to the options' bound,
/// interns each into `output_repository` and evaluates it on every state
/// through the cached road (one caches object per state, so children are
/// hits), interning into `denotation_repository`. A candidate whose
/// denotations on all states equal those of a kept feature of its category
/// is pruned, any other kept. The options are copied when the call starts.
/// Under `max_time` the clock is read after every candidate and inside its
/// evaluation: after its first state, then after every 16 states, or after
/// each state where 16 take a millisecond or more. A candidate cut short by
/// `max_time` is dropped uncounted. With a `stop_check` alone it is read at
/// that pace over the evaluations and the candidates counted together,
/// across candidates.
///
/// `stop_check` runs at those reads, and once per 256 candidates met before,
/// at most once per `zub::StopPoll::interval`: never inside an evaluation or
/// a look-up, so that it may evaluate, intern or generate into the same
/// repositories and grammar itself. What it throws ends the call and passes
/// on. The records interned until then stay in the output and denotation
/// repositories, each whole; what a run keeps is decided by its own tables
/// alone, so the same call made again returns the same features and counts.
/// While the call runs, the grammar's repository and `output_repository`
/// count it among their readers (`RepositoryReadMark`): their `clear`
/// throws. After each run of the check the call throws the error of
/// `SearchWriters::require_none` when a search that interns into
/// `denotation_repository` runs meanwhile (one started on another thread
/// while the check let it run).
///
/// Throws `std::invalid_argument`, before anything is interned, when the
/// formalism layer of the grammar is neither a state's task layer nor one of
/// its parents: "The grammar serves the states of another task read from the
/// same PlanningDomain as the state's task: make its constructor repository
/// from that PlanningDomain, or from the domain of the state's task." where
/// both belong to one reading of the domain, else "The state's task was made
/// for another PlanningDomain object than the grammar's: make both from one
/// PlanningDomain."; the same for the output repository ("The output
/// repository serves ...: make it ...", "... than the output repository's
/// ..."), and the evaluation context's refusals for the denotation
/// repository. Runs on the calling thread.
/// The kr library instances it for the Base family on ground and on lifted
/// states.
template<typename F, typename T>
GenerateResultsFor<F> generate(GrammarView<F> grammar,
                               const std::vector<semantics::StateView<T>>& states,
                               dl::BasicConstructorRepository<F>& output_repository,
                               semantics::DenotationRepository& denotation_repository,
                               const GenerateOptions& options,
                               const zub::StopCheck& stop_check = {});

}
