#pragma once

#include "qel/export.hpp"
#include "qel/planning/action_view.hpp"
#include "qel/planning/declarations.hpp"
#include "qel/planning/state_data.hpp"
#include "qel/planning/state_view.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace qel::planning
{
/// One applicable action of a state with its successor and cost.
struct Transition
{
    std::uint32_t action;     ///< ground action number of the task
    std::uint32_t successor;  ///< state number in the repository
    double cost;
};

/// What a repository holds for its states.
struct StateStorageUsage
{
    /// Bytes held for the registered states: their identities, the table
    /// that finds them and the contents made so far (scratch of expansions
    /// not counted).
    std::size_t num_bytes;
    /// How many times the identities of the states known then were written
    /// anew at a larger width, as the task met more atoms or values.
    std::uint32_t num_key_encodings;
};

/// How many successors an expansion makes, or registers, between two
/// questions to its stop check (`StateRepository::get_or_create_transitions`).
inline constexpr std::size_t successors_per_stop_check = 64;

/// Interns the states of one task and numbers them densely from 0. A state is
/// kept as its identity (fluent words and values); its contents, derived
/// atoms included, are made on first read.
///
/// Threads. Every method may be called from any thread. A call that writes
/// (a registration, an expansion with every successor it registers, the first
/// read of a state's contents) holds the repository's lock once, for the
/// whole call; the number of states and the contents of states read before
/// are read without it. Lifted tasks' expansions and first reads take the
/// task's lock besides only where their matcher meets an action or derived
/// atom that it has not met before (see `TaskLayer`).
template<typename T>
class QEL_API StateRepository : public std::enable_shared_from_this<StateRepository<T>>
{
public:
    /// `index`, `flag` and `counter` come from the caller's component set; the
    /// repository's identity is its own process-wide number.
    StateRepository(unsigned index, std::shared_ptr<Task<T>> task, bool flag, std::shared_ptr<std::atomic<unsigned>> counter);
    ~StateRepository();
    StateRepository(const StateRepository&) = delete;
    StateRepository& operator=(const StateRepository&) = delete;

    StateView<T> get_or_create_initial_state();
    /// Applies an applicable action; returns the successor and the action's cost.
    std::pair<StateView<T>, double> get_or_create_successor_state(const StateView<T>& state, const ActionView& action);
    /// The same by numbers, without views: applies ground action number
    /// `action` of the task to state number `state`; returns the successor's
    /// number and the action's cost.
    std::pair<std::uint32_t, double> get_or_create_successor_index(std::uint32_t state, std::uint32_t action);
    /// The same for each of `actions` in turn, under one hold of the lock;
    /// replaces the contents of `transitions` with one transition per action.
    /// Where an action is not applicable, throws std::invalid_argument; the
    /// successors of the actions before it stay registered.
    void get_or_create_successors(std::uint32_t state, std::span<const std::uint32_t> actions, std::vector<Transition>& transitions);
    /// Every action applicable in state number `state`, in the order of the
    /// task's successor generator, with its successor (registered on first
    /// sight) and cost; replaces the contents of `transitions` and returns
    /// true.
    ///
    /// An expansion of many successors can take long: `stop_check`, unless
    /// empty, is asked whether to stop once per `successors_per_stop_check`
    /// successors made, and as often while they are registered. It runs with
    /// the repository's lock held, so it must not call into the repository.
    /// When it says stop, the call returns false at once, and `transitions`
    /// holds the first of the state's transitions only, those whose
    /// successors are registered by then (none when it stopped before the
    /// first registration). The next expansion of the same state goes on from
    /// where this one stopped, unless another expansion ran in between or the
    /// states' identities were written wider meanwhile (then it starts
    /// again): a caller that stops to do something else in between (run
    /// signal handlers, say) and asks again loses none of the work done. Its
    /// transitions are those of an expansion that never stopped. An exception
    /// of `stop_check` passes through; the successors registered by then stay
    /// registered, `transitions` holds some of the state's transitions, and
    /// the next expansion of the state starts again.
    bool get_or_create_transitions(std::uint32_t state, std::vector<Transition>& transitions, const std::function<bool()>& stop_check = {});
    /// Throws std::out_of_range for an index that names no state.
    StateView<T> get_registered_state(std::uint32_t index);

    std::uint32_t get_state_count() const;
    /// The process-wide number of this repository.
    std::uint32_t get_uid() const { return m_uid; }
    const std::shared_ptr<Task<T>>& get_task() const { return m_task; }
    /// The contents of a registered state; they never move.
    const UnpackedState<T>& get_state_data(std::uint32_t index) const;
    typename FluentFactsOf<T>::type get_fluent_facts(std::uint32_t index) const;
    StateStorageUsage get_storage_usage() const;

private:
    // What follows runs with the repository's lock held.

    /// The number of the state with these fluent atoms and values, registered
    /// on first sight.
    std::uint32_t register_state(const StateData& data);
    /// The same for a state given by its identity and the identity's hash.
    std::uint32_t register_key(std::span<const std::uint64_t> key, std::uint64_t key_hash);
    /// Makes what the new state `index`, whose key hash is `key_hash`, needs
    /// besides its key, and counts it; where that fails, takes the key back.
    void count_new_state(std::uint32_t index, std::uint64_t key_hash);
    /// `get_or_create_successor_index` with the lock held.
    std::pair<std::uint32_t, double> register_successor(std::uint32_t state, std::uint32_t action);
    /// Sets `contents` to the contents of state number `index`, derived atoms included.
    void unpack(std::uint32_t index, UnpackedState<T>& contents) const;
    /// `get_state_data` with the repository's lock held.
    const UnpackedState<T>& contents(std::uint32_t index) const;

    struct Storage;
    std::shared_ptr<Task<T>> m_task;
    std::uint32_t m_uid;
    std::unique_ptr<Storage> m_storage;
};

extern template class StateRepository<GroundTag>;
extern template class StateRepository<LiftedTag>;
}
