#include "qel/planning/state_repository.hpp"

#include "core/evaluate.hpp"
#include "core/formalism_export.hpp"
#include "core/lifted_matching.hpp"
#include "core/published_vector.hpp"
#include "core/search_core.hpp"
#include "core/task_layer.hpp"
#include "planning/errors.hpp"
#include "planning/state_keys.hpp"
#include "qel/planning/task.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <deque>
#include <fmt/format.h>
#include <mutex>
#include <span>
#include <stdexcept>

namespace qel::planning
{
namespace
{
std::atomic<std::uint32_t> repository_counter { 0 };

void require_registered(std::uint32_t index, std::uint32_t num_states)
{
    if (index >= num_states)
        throw std::out_of_range(fmt::format("state index {} is not registered (the repository holds {} states)", index, num_states));
}

/// The bit pattern of a value in a key: one pattern for every undefined
/// value and one for both zeros.
std::uint64_t value_bits(double value) { return std::isnan(value) ? StateKeys::undefined_value : std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value); }

/// Widens the keys to hold the contents' true fluent atoms and defined values.
void widen_for(StateKeys& keys, const StateData& data)
{
    const auto& words = data.fluent_atoms.get_words();
    auto num_words = words.size();
    while (num_words > 0 && words[num_words - 1] == 0)
        --num_words;
    auto num_values = data.fluent_values.size();
    while (num_values > 0 && std::isnan(data.fluent_values[num_values - 1]))
        --num_values;
    keys.widen(static_cast<std::uint32_t>(num_words), static_cast<std::uint32_t>(num_values));
}

/// An allocator whose `resize` leaves new words as they come: every word of
/// a batch's keys is written before it is read, and zeroing a batch of many
/// wide keys up front would be a long step that no stop check cuts.
template<typename Word>
struct UninitializedWords : std::allocator<Word>
{
    template<typename Other>
    struct rebind
    {
        using other = UninitializedWords<Other>;
    };

    UninitializedWords() = default;
    template<typename Other>
    UninitializedWords(const UninitializedWords<Other>&) noexcept
    {
    }

    template<typename Other>
    void construct(Other* word) noexcept
    {
        ::new (static_cast<void*>(word)) Other;
    }
};

/// The successors of one state, keyed and hashed before their look-ups, so
/// that the table slots those look-ups read load meanwhile.
struct SuccessorBatch
{
    static constexpr std::uint32_t none = 0xFFFFFFFF;

    std::uint32_t state = none;  ///< whose successors these are
    std::uint32_t stride = 0;    ///< of the keys
    std::vector<std::uint64_t, UninitializedWords<std::uint64_t>> keys;
    std::vector<std::uint64_t> hashes;
    /// Successors not yet looked up; an expansion hands them to its caller
    /// once they are.
    std::vector<Transition> transitions;
};

/// How far the expansion that its stop check cut last had come, with the
/// scratch of expansions as it left it, so that the next expansion of its
/// state goes on from there. Only expansions write that scratch, and each
/// drops the record first: a record that an expansion finds was left by the
/// expansion just before.
struct CutExpansion
{
    std::uint32_t state = SuccessorBatch::none;
    std::uint32_t stride = 0;  ///< of the keys then: the batch's keys are stale once the keys widen
    /// Every successor made (their keys and transitions in the batch), and
    /// the next state's successors computed ahead or given up.
    bool is_registering = false;
    /// The first successors registered, with their numbers in the batch's
    /// transitions.
    std::size_t num_registered = 0;
    bool has_source = false;  ///< whether the scratch holds the state's contents
    /// A lifted expansion's matcher, whose compiled actions the scratch's
    /// positions name.
    core::MatcherLease matcher;
};

/// Sets the scratch's fluent words to those of state number `state`, and its
/// derived words to those the flat axioms derive, where the grounding has
/// such axioms or none; false where the derived words are left for the
/// general evaluation of the axioms.
bool load_words(const StateKeys& keys, const core::Grounding& grounding, core::GroundScratch& scratch, std::uint32_t state)
{
    const auto key = keys.key(state);
    const auto& actions = grounding.flat_actions;
    scratch.fluent.assign(std::max<std::size_t>(keys.num_words(), grounding.num_fluent_words()), 0);
    std::copy_n(key.begin(), keys.num_words(), scratch.fluent.begin());
    if (grounding.axioms.empty())
        scratch.derived.assign(actions.num_derived_words(), 0);
    else if (grounding.flat_axioms)
    {
        scratch.derived.assign(std::max(grounding.flat_axioms->num_derived_words(), actions.num_derived_words()), 0);
        grounding.flat_axioms->evaluate(scratch.fluent.data(), scratch.derived.data(), scratch.axioms);
    }
    else
        return false;
    return true;
}

/// Whether an expansion stops after its successor number `i` (from 0) of
/// a loop over its successors: its stop check, unless empty, is asked after
/// every `successors_per_stop_check`-th. The count comes first, as it costs
/// least where most expansions have few successors.
bool stops_after(std::size_t i, const std::function<bool()>& stop_check) { return (i + 1) % successors_per_stop_check == 0 && stop_check && stop_check(); }

/// Makes the successors of state number `state` by the compiled actions,
/// none of which may be general, where the grounding's axioms are flat or
/// none, into `batch`, and asks for the table slots of their keys; then
/// marks the batch as the state's. The keys must be as wide as the actions
/// write. Unless `Resumes`, the call first sets the scratch to the state (its
/// words and the positions of its applicable actions) and empties the batch;
/// with `Resumes` it goes on from the scratch and the batch as a call that
/// `stop_check` cut left them, at the keys' width then. False when
/// `stop_check` said stop: the batch, marked as no state's, holds the first
/// successors (as many as its transitions).
template<bool Resumes>
bool compute_flat_successors(const StateKeys& keys,
                             const core::TaskLayer& layer,
                             const core::Grounding& grounding,
                             core::GroundScratch& scratch,
                             std::vector<const core::FlatActions::Effect*>& adds,
                             std::uint32_t state,
                             SuccessorBatch& batch,
                             const std::function<bool()>& stop_check)
{
    const auto& actions = grounding.flat_actions;
    const auto stride = keys.stride();
    const auto source_key = keys.key(state);
    const auto& positions = scratch.positions;
    if constexpr (!Resumes)
    {
        batch.state = SuccessorBatch::none;
        load_words(keys, grounding, scratch, state);
        // Only general actions read the contents, and there are none.
        core::applicable_positions(layer, grounding, scratch, []() -> const StateData& { throw std::logic_error("a compiled action reads the state's contents"); });
        batch.stride = stride;
        batch.keys.resize(std::size_t { stride } * positions.size());
        batch.hashes.resize(positions.size());
        batch.transitions.clear();
    }
    for (auto i = batch.transitions.size(); i < positions.size(); ++i)
    {
        const auto& action = actions[positions[i]];
        auto* key = batch.keys.data() + i * stride;
        std::copy(source_key.begin(), source_key.end(), key);
        actions.apply(action, scratch.fluent.data(), scratch.derived.data(), key, adds);
        batch.hashes[i] = StateKeys::hash(std::span(key, stride));
        keys.prefetch(batch.hashes[i]);
        batch.transitions.push_back(Transition { action.action, 0, action.cost });
        if (stops_after(i, stop_check))
            return false;
    }
    batch.state = state;
    return true;
}

/// Writes the key of the contents, which the keys' width holds, into `key`.
void write_key(const StateKeys& keys, const StateData& data, std::uint64_t* key)
{
    const auto& words = data.fluent_atoms.get_words();
    for (std::size_t i = 0; i < keys.num_words(); ++i)
        key[i] = i < words.size() ? words[i] : 0;
    const auto& values = data.fluent_values;
    for (std::size_t i = 0; i < keys.num_values(); ++i)
        key[keys.num_words() + i] = i < values.size() ? value_bits(values[i]) : StateKeys::undefined_value;
}

/// Sets the fluent atoms and values of `contents` to those of state number
/// `index`, leaving the derived atoms as they are.
void unpack_fluents(const StateKeys& keys, std::uint32_t index, StateData& contents)
{
    const auto key = keys.key(index);
    // The words up to the last true atom, allocated once: contents are kept.
    auto num_words = keys.num_words();
    while (num_words > 0 && key[num_words - 1] == 0)
        --num_words;
    contents.fluent_atoms.assign(key.first(num_words));
    if (num_words > 0)
        contents.fluent_atoms.resize(64 * std::uint64_t { num_words } - static_cast<std::uint64_t>(std::countl_zero(key[num_words - 1])));
    auto num_values = keys.num_values();
    while (num_values > 0 && key[keys.num_words() + num_values - 1] == StateKeys::undefined_value)
        --num_values;
    contents.fluent_values.clear();
    for (std::size_t value = 0; value < num_values; ++value)
        contents.fluent_values.push_back(std::bit_cast<double>(key[keys.num_words() + value]));
}
}

template<typename T>
struct StateRepository<T>::Storage
{
    using Slot = std::atomic<const UnpackedState<T>*>;
    static constexpr std::uint32_t slots_per_chunk = 1U << 12;

    /// A chunk's slots, set on the first read of one of its states.
    struct SlotChunk
    {
        mutable std::atomic<Slot*> slots { nullptr };
    };

    // Held by whatever registers states, expands them or makes contents;
    // what is read without it is published with release order: the number
    // of states, the chunks of slots, the slots and the contents they point
    // to, and the changes of the number of variables.
    std::mutex mutex;
    StateKeys keys;
    std::atomic<std::uint32_t> num_states { 0 };
    // Contents are made on first read and never move: views hand out
    // references. Their slots come in chunks, one per `slots_per_chunk`
    // states, made on the first read of one of their states, so that states
    // never read cost no slot. Fluent facts are read from the contents' true
    // atoms; a ground state's facts cover the variables there were when the
    // state was registered.
    core::PublishedVector<SlotChunk> slot_chunks;
    std::vector<std::unique_ptr<Slot[]>> owned_slot_chunks;
    std::deque<UnpackedState<T>> contents;
    /// (first state, number of variables) where the number of variables changes.
    core::PublishedVector<std::pair<std::uint32_t, std::uint32_t>> num_variables;
    // Scratch reused by every expansion: a state already known costs no allocation.
    core::Successor successor;
    std::vector<std::uint64_t> key;
    UnpackedState<T> source;
    core::GroundScratch ground;
    std::vector<const core::FlatActions::Effect*> adds;
    SuccessorBatch batch;
    // Where states are expanded in the order of their numbers (as a
    // breadth-first expansion from a new repository does), an expansion by
    // compiled actions also computes the next state's successors, whose table
    // slots then load until that state is expanded. Guesses that missed
    // against those that hit, to stop guessing where the order differs.
    SuccessorBatch next;
    std::uint64_t next_hits = 0;
    std::uint64_t next_misses = 0;
    CutExpansion cut;
};

template<typename T>
StateRepository<T>::StateRepository(unsigned, std::shared_ptr<Task<T>> task, bool, std::shared_ptr<std::atomic<unsigned>>) :
    m_task(std::move(task)), m_uid(repository_counter.fetch_add(1, std::memory_order_relaxed)), m_storage(std::make_unique<Storage>())
{
    if (!m_task)
        throw std::invalid_argument("a state repository needs a task");
}

template<typename T>
StateRepository<T>::~StateRepository() = default;

template<typename T>
std::uint32_t StateRepository<T>::register_state(const StateData& data)
{
    auto& storage = *m_storage;
    if constexpr (std::is_same_v<T, GroundTag>)
    {
        // A ground task's compiled actions name every word and value that
        // its states need: the first key is as wide, so that expansions never
        // widen the keys.
        if (const auto& grounding = m_task->get_layer()->grounding())
            storage.keys.widen(grounding->num_fluent_words(), grounding->flat_actions.num_values());
    }
    widen_for(storage.keys, data);
    storage.key.resize(storage.keys.stride());
    write_key(storage.keys, data, storage.key.data());
    return register_key(storage.key, StateKeys::hash(storage.key));
}

template<typename T>
std::uint32_t StateRepository<T>::register_key(std::span<const std::uint64_t> key, std::uint64_t key_hash)
{
    const auto [index, is_new] = m_storage->keys.find_or_insert(key, key_hash);
    if (is_new)
        count_new_state(index, key_hash);
    return index;
}

// Out of line: most registrations find their state known.
template<typename T>
[[gnu::noinline]] void StateRepository<T>::count_new_state(std::uint32_t index, std::uint64_t key_hash)
{
    auto& storage = *m_storage;
    // A key taken back leaves the state registered again new again. The
    // variable count that a failed registration noted holds for the same
    // state registered again, and the slot chunk comes last: made, it
    // cannot fail.
    try
    {
        if constexpr (std::is_same_v<T, GroundTag>)
        {
            const auto num_variables = m_task->get_layer()->atoms(core::PredicateKind::FLUENT).size();
            const auto num_changes = storage.num_variables.size();
            if (num_changes == 0 || storage.num_variables[num_changes - 1].second != num_variables)
                storage.num_variables.emplace_back(index, num_variables);
        }
        if (index % Storage::slots_per_chunk == 0)
            storage.slot_chunks.emplace_back();
    }
    catch (...)
    {
        storage.keys.erase_newest(key_hash);
        throw;
    }
    storage.num_states.store(index + 1, std::memory_order_release);
}

template<typename T>
void StateRepository<T>::unpack(std::uint32_t index, UnpackedState<T>& contents) const
{
    unpack_fluents(m_storage->keys, index, contents);
    core::evaluate_axioms<T>(*m_task->get_layer(), contents);
}

template<typename T>
StateView<T> StateRepository<T>::get_or_create_initial_state()
{
    std::unique_lock lock(m_storage->mutex);
    const zub::Index<State<T>> index(register_state(m_task->get_layer()->initial_state()));
    lock.unlock();
    return StateView<T>(index, this->shared_from_this());
}

template<typename T>
std::pair<StateView<T>, double> StateRepository<T>::get_or_create_successor_state(const StateView<T>& state, const ActionView& action)
{
    const auto& layer = *m_task->get_layer();
    const auto& records = layer.records();
    const auto index = records.action_of_binding(action.get_index());
    if (&action.get_repository() != records.repository().get() || !index)
        throw_action_of_another_task();
    std::unique_lock lock(m_storage->mutex);
    const auto [successor_number, cost] = register_successor(state.get_index(), *index);
    const zub::Index<State<T>> successor_index(successor_number);
    lock.unlock();
    // Copying the source state's share of this repository is cheaper than
    // locking the weak reference behind shared_from_this.
    if (state.get_state_repository().get() == this)
        return { StateView<T>(successor_index, state.get_state_repository()), cost };
    return { StateView<T>(successor_index, this->shared_from_this()), cost };
}

template<typename T>
std::pair<std::uint32_t, double> StateRepository<T>::get_or_create_successor_index(std::uint32_t state, std::uint32_t action)
{
    const std::lock_guard lock(m_storage->mutex);
    return register_successor(state, action);
}

template<typename T>
void StateRepository<T>::get_or_create_successors(std::uint32_t state, std::span<const std::uint32_t> actions, std::vector<Transition>& transitions)
{
    const std::lock_guard lock(m_storage->mutex);
    transitions.clear();
    for (const auto action : actions)
    {
        const auto [successor_number, cost] = register_successor(state, action);
        transitions.push_back(Transition { action, successor_number, cost });
    }
}

template<typename T>
std::pair<std::uint32_t, double> StateRepository<T>::register_successor(std::uint32_t state, std::uint32_t action)
{
    const auto& layer = *m_task->get_layer();
    auto& successor = m_storage->successor;
    if (!core::apply_into(layer, layer.action(action), contents(state), successor))
        throw std::invalid_argument(fmt::format("action {} is not applicable in state {}",
                                                formalism::planning::to_string(ActionView(*layer.records().repository(), layer.records().binding_of_action(action))),
                                                state));
    return { register_state(successor.state), successor.cost };
}

template<typename T>
bool StateRepository<T>::get_or_create_transitions(std::uint32_t state, std::vector<Transition>& transitions, const std::function<bool()>& stop_check)
{
    auto& storage = *m_storage;
    const std::lock_guard lock(storage.mutex);
    require_registered(state, storage.keys.size());
    transitions.clear();
    auto& layer = *m_task->get_layer();
    auto& keys = storage.keys;
    auto& batch = storage.batch;
    auto& scratch = storage.ground;
    const core::Grounding* grounding = nullptr;
    if constexpr (std::is_same_v<T, GroundTag>)
    {
        grounding = &core::grounding_of(layer);
        keys.widen(grounding->flat_actions.num_fluent_words(), grounding->flat_actions.num_values());
    }
    // The record of a cut is taken by this expansion or dropped (a lifted
    // one's matcher goes back to the layer before this one leases one).
    CutExpansion resumed;
    if (storage.cut.state != SuccessorBatch::none)
    {
        if (storage.cut.state == state && storage.cut.stride == keys.stride())
            resumed = std::move(storage.cut);
        storage.cut = CutExpansion {};
    }
    const auto cut = [&](bool is_registering, std::size_t num_registered, bool has_source, core::MatcherLease matcher = {})
    {
        storage.cut = CutExpansion { state, keys.stride(), is_registering, num_registered, has_source, std::move(matcher) };
        return false;
    };
    if constexpr (std::is_same_v<T, GroundTag>)
    {
        if (!grounding->flat_actions.has_general() && (grounding->axioms.empty() || grounding->flat_axioms))
        {
            auto& next = storage.next;
            if (!resumed.is_registering)
            {
                // A resumed batch holds the first successors made.
                const bool resumes = resumed.state == state;
                if (!resumes && next.state == state && next.stride == keys.stride())
                {
                    std::swap(batch, next);
                    ++storage.next_hits;
                }
                else
                {
                    if (!resumes && next.state != SuccessorBatch::none)
                        ++storage.next_misses;
                    const auto compute = resumes ? &compute_flat_successors<true> : &compute_flat_successors<false>;
                    if (!compute(keys, layer, *grounding, scratch, storage.adds, state, batch, stop_check))
                        return cut(false, 0, false);
                }
                next.state = SuccessorBatch::none;
                // The keys the slots name load while the next state's successors are computed.
                for (const auto key_hash : batch.hashes)
                    keys.prefetch_key(key_hash);
                // Given up when cut: a resumed expansion registers at once.
                if (state + 1 < keys.size() && 8 * storage.next_misses <= storage.next_hits + 32
                    && !compute_flat_successors<false>(keys, layer, *grounding, scratch, storage.adds, state + 1, next, stop_check))
                    return cut(true, 0, false);
            }
            // The batch's transitions become the caller's, its buffer the batch's.
            transitions.swap(batch.transitions);
            for (auto i = resumed.num_registered; i < transitions.size(); ++i)
            {
                transitions[i].successor = register_key(std::span(batch.keys.data() + i * batch.stride, batch.stride), batch.hashes[i]);
                if (stops_after(i, stop_check))
                {
                    batch.transitions = transitions;
                    transitions.resize(i + 1);
                    return cut(true, i + 1, false);
                }
            }
            return true;
        }
    }
    // The source's contents, unpacked once where a general action or the
    // matcher needs them; not kept, as expanded states are mostly never read.
    bool has_source = resumed.has_source;
    const auto source = [&]() -> const StateData&
    {
        if (!has_source)
            unpack(state, storage.source);
        has_source = true;
        return storage.source;
    };
    const core::FlatActions* actions = nullptr;
    // The matcher whose compiled actions `actions` points to, for this expansion alone.
    core::MatcherLease matcher = std::move(resumed.matcher);
    if (resumed.state == state)
    {
        // The transitions made by then, the first ones registered.
        transitions.swap(batch.transitions);
        if constexpr (std::is_same_v<T, GroundTag>)
            actions = &grounding->flat_actions;
        else
            actions = &matcher->flat_actions();
    }
    else if constexpr (std::is_same_v<T, GroundTag>)
    {
        actions = &grounding->flat_actions;
        if (!load_words(keys, *grounding, scratch, state))
            core::padded_words(source().derived_atoms, actions->num_derived_words(), scratch.derived);
        core::applicable_positions(layer, *grounding, scratch, source);
    }
    else
    {
        // One matcher evaluates the source's axioms and matches its actions.
        matcher = layer.lease_lifted_matcher();
        unpack_fluents(keys, state, storage.source);
        matcher->evaluate_axioms(layer, storage.source);
        has_source = true;
        const auto applicable = matcher->applicable_actions(layer, storage.source);
        actions = &matcher->flat_actions();
        scratch.positions.clear();
        for (const auto action : applicable)
            scratch.positions.push_back(matcher->flat_position(layer, action));
        keys.widen(actions->num_fluent_words(), actions->num_values());
        core::padded_words(source().fluent_atoms, std::max(keys.num_words(), actions->num_fluent_words()), scratch.fluent);
        core::padded_words(source().derived_atoms, actions->num_derived_words(), scratch.derived);
    }

    // All successor keys first, one stride each, then their look-ups: the
    // table slots of later keys load while earlier keys are looked up.
    const auto stride = keys.stride();
    const auto& positions = scratch.positions;
    if (!resumed.is_registering)
    {
        const auto source_key = keys.key(state);
        if (resumed.state != state)
        {
            batch.keys.resize(std::size_t { stride } * positions.size());
            batch.hashes.resize(positions.size());
        }
        for (auto i = transitions.size(); i < positions.size(); ++i)
        {
            const auto& action = (*actions)[positions[i]];
            auto* key = batch.keys.data() + i * stride;
            double cost = action.cost;
            if (action.general)
            {
                auto& successor = storage.successor;
                if (!core::apply_into(layer, layer.action(action.action), source(), successor))
                    throw std::logic_error("an applicable action does not apply");
                write_key(keys, successor.state, key);
                cost = successor.cost;
            }
            else
            {
                std::copy(source_key.begin(), source_key.end(), key);
                actions->apply(action, scratch.fluent.data(), scratch.derived.data(), key, storage.adds);
            }
            batch.hashes[i] = StateKeys::hash(std::span(key, stride));
            keys.prefetch(batch.hashes[i]);
            transitions.push_back(Transition { action.action, 0, cost });
            if (stops_after(i, stop_check))
            {
                batch.transitions.swap(transitions);
                transitions.clear();
                return cut(false, 0, has_source, std::move(matcher));
            }
        }
        // Then the keys those slots name, while the slots of later keys load.
        for (const auto key_hash : batch.hashes)
            keys.prefetch_key(key_hash);
    }
    for (auto i = resumed.num_registered; i < positions.size(); ++i)
    {
        transitions[i].successor = register_key(std::span(batch.keys.data() + i * stride, stride), batch.hashes[i]);
        if (stops_after(i, stop_check))
        {
            batch.transitions = transitions;
            transitions.resize(i + 1);
            return cut(true, i + 1, has_source, std::move(matcher));
        }
    }
    return true;
}

template<typename T>
StateView<T> StateRepository<T>::get_registered_state(std::uint32_t index)
{
    require_registered(index, get_state_count());
    return StateView<T>(zub::Index<State<T>>(index), this->shared_from_this());
}

template<typename T>
std::uint32_t StateRepository<T>::get_state_count() const
{
    return m_storage->num_states.load(std::memory_order_acquire);
}

template<typename T>
const UnpackedState<T>& StateRepository<T>::get_state_data(std::uint32_t index) const
{
    auto& storage = *m_storage;
    require_registered(index, get_state_count());
    if (const auto* slots = storage.slot_chunks[index / Storage::slots_per_chunk].slots.load(std::memory_order_acquire))
        if (const auto* contents = slots[index % Storage::slots_per_chunk].load(std::memory_order_acquire))
            return *contents;
    const std::lock_guard lock(storage.mutex);
    return contents(index);
}

template<typename T>
const UnpackedState<T>& StateRepository<T>::contents(std::uint32_t index) const
{
    auto& storage = *m_storage;
    require_registered(index, storage.keys.size());
    auto& chunk = storage.slot_chunks[index / Storage::slots_per_chunk].slots;
    auto* slots = chunk.load(std::memory_order_relaxed);
    if (!slots)
    {
        auto& owned = storage.owned_slot_chunks.emplace_back(std::make_unique<typename Storage::Slot[]>(Storage::slots_per_chunk));
        for (std::uint32_t i = 0; i < Storage::slots_per_chunk; ++i)
            owned[i].store(nullptr, std::memory_order_relaxed);
        slots = owned.get();
        chunk.store(slots, std::memory_order_release);
    }
    auto& slot = slots[index % Storage::slots_per_chunk];
    if (const auto* contents = slot.load(std::memory_order_relaxed))
        return *contents;
    unpack(index, storage.contents.emplace_back());
    slot.store(&storage.contents.back(), std::memory_order_release);
    return storage.contents.back();
}

template<typename T>
typename FluentFactsOf<T>::type StateRepository<T>::get_fluent_facts(std::uint32_t index) const
{
    const auto& data = get_state_data(index);
    if constexpr (std::is_same_v<T, GroundTag>)
    {
        // The last change at or before the state, which the state's registration published.
        const auto& changes = m_storage->num_variables;
        std::uint32_t first = 0;
        std::uint32_t last = changes.size();
        while (last - first > 1)
        {
            const auto middle = first + (last - first) / 2;
            (changes[middle].first <= index ? first : last) = middle;
        }
        return GroundFluentFacts(data.fluent_atoms, changes[first].second);
    }
    else
    {
        return data.fluent_atoms;
    }
}

template<typename T>
StateStorageUsage StateRepository<T>::get_storage_usage() const
{
    auto& storage = *m_storage;
    const std::lock_guard lock(storage.mutex);
    std::size_t bytes = storage.keys.num_bytes() + storage.num_variables.size() * sizeof(storage.num_variables[0]);
    bytes += storage.slot_chunks.size() * sizeof(storage.slot_chunks[0]) + storage.owned_slot_chunks.capacity() * sizeof(storage.owned_slot_chunks[0]);
    bytes += storage.owned_slot_chunks.size() * Storage::slots_per_chunk * sizeof(typename Storage::Slot);
    for (const auto& contents : storage.contents)
    {
        bytes += sizeof(contents) + (contents.fluent_atoms.get_words().capacity() + contents.derived_atoms.get_words().capacity()) * sizeof(std::uint64_t);
        bytes += contents.fluent_values.capacity() * sizeof(double);
    }
    return { bytes, storage.keys.num_encodings() };
}

template class StateRepository<GroundTag>;
template class StateRepository<LiftedTag>;
}

namespace zub
{
using qel::planning::StateRepository;

template<typename T>
std::pair<std::uint32_t, std::uint32_t> View<Index<qel::planning::State<T>>, std::shared_ptr<StateRepository<T>>>::identifying_members() const
{
    return { m_index.value, m_repository->get_uid() };
}

template<typename T>
const std::shared_ptr<qel::formalism::Repository>& View<Index<qel::planning::State<T>>, std::shared_ptr<StateRepository<T>>>::get_repository() const
{
    return m_repository->get_task()->get_repository();
}

template<typename T>
const qel::planning::Bitset& View<Index<qel::planning::State<T>>, std::shared_ptr<StateRepository<T>>>::get_static_atoms() const
{
    return m_repository->get_task()->get_static_atoms();
}

template<typename T>
typename qel::planning::FluentFactsOf<T>::type View<Index<qel::planning::State<T>>, std::shared_ptr<StateRepository<T>>>::get_fluent_facts() const
{
    return m_repository->get_fluent_facts(m_index.value);
}

template<typename T>
const qel::planning::Bitset& View<Index<qel::planning::State<T>>, std::shared_ptr<StateRepository<T>>>::get_derived_atoms() const
{
    return m_repository->get_state_data(m_index.value).derived_atoms;
}

template<typename T>
const std::vector<double>& View<Index<qel::planning::State<T>>, std::shared_ptr<StateRepository<T>>>::get_fluent_fterm_values() const
{
    return m_repository->get_state_data(m_index.value).fluent_values;
}

template<typename T>
const qel::planning::Bitset& View<Index<qel::planning::State<T>>, std::shared_ptr<StateRepository<T>>>::get_fluent_atoms() const
{
    return m_repository->get_state_data(m_index.value).fluent_atoms;
}

template class View<Index<qel::planning::State<qel::GroundTag>>, std::shared_ptr<StateRepository<qel::GroundTag>>>;
template class View<Index<qel::planning::State<qel::LiftedTag>>, std::shared_ptr<StateRepository<qel::LiftedTag>>>;
}
