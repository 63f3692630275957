#include "qel/planning/state_repository.hpp"

#include "core/evaluate.hpp"
#include "core/formalism_export.hpp"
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

/// Writes the identity of a state into `key`: a header with the counts of
/// words and values, the words of its true fluent atoms and its function
/// values, independent of trailing unused words and undefined values.
void make_state_key(const StateData& data, std::vector<std::uint64_t>& key)
{
    const auto& words = data.fluent_atoms.get_words();
    auto num_words = words.size();
    while (num_words > 0 && words[num_words - 1] == 0)
        --num_words;
    auto num_values = data.fluent_values.size();
    while (num_values > 0 && std::isnan(data.fluent_values[num_values - 1]))
        --num_values;
    key.clear();
    key.push_back(num_words | (static_cast<std::uint64_t>(num_values) << 32));
    key.insert(key.end(), words.begin(), words.begin() + static_cast<std::ptrdiff_t>(num_words));
    for (std::size_t i = 0; i < num_values; ++i)
    {
        const auto value = data.fluent_values[i];
        key.push_back(std::isnan(value) ? 0x7ff8000000000000ULL : std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value));
    }
}

void require_registered(std::uint32_t index, std::uint32_t num_states)
{
    if (index >= num_states)
        throw std::out_of_range(fmt::format("state index {} is not registered (the repository holds {} states)", index, num_states));
}

/// The fluent words and values of a key made by `make_state_key`.
struct KeyParts
{
    std::span<const std::uint64_t> words;
    std::span<const std::uint64_t> values;

    explicit KeyParts(std::span<const std::uint64_t> key) :
        words(key.subspan(1, key[0] & 0xFFFFFFFF)), values(key.subspan(1 + words.size(), key[0] >> 32))
    {
    }
};
}

template<typename T>
struct StateRepository<T>::Storage
{
    StateKeys keys;
    // Contents are made on first read and never move: views hand out
    // references. Ground fluent facts spell out every variable: they are made
    // on first request only, from the number of variables when the state was
    // registered. Lifted fluent facts are the true atoms themselves.
    std::deque<std::atomic<const UnpackedState<T>*>> contents_of;
    std::deque<UnpackedState<T>> contents;
    std::mutex contents_mutex;
    std::vector<std::uint32_t> num_variables;
    std::deque<std::vector<std::uint32_t>> ground_fluent_facts;
    std::vector<bool> has_ground_fluent_facts;
    std::mutex ground_fluent_facts_mutex;
    // Scratch reused by every successor: a state already known costs no allocation.
    core::Successor successor;
    std::vector<std::uint64_t> key;
    std::vector<std::uint64_t> source_words;
    std::vector<std::uint32_t> positions;
    std::vector<std::uint64_t> successor_keys;
    std::vector<std::uint64_t> successor_key_hashes;
    std::vector<std::size_t> successor_key_lengths;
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
    make_state_key(data, m_storage->key);
    return register_key(m_storage->key, StateKeys::hash(m_storage->key));
}

template<typename T>
std::uint32_t StateRepository<T>::register_key(std::span<const std::uint64_t> key, std::uint64_t key_hash)
{
    auto& storage = *m_storage;
    const auto [index, is_new] = storage.keys.find_or_insert(key, key_hash);
    if (is_new)
    {
        storage.contents_of.emplace_back(nullptr);
        if constexpr (std::is_same_v<T, GroundTag>)
            storage.num_variables.push_back(m_task->get_layer()->atoms(core::PredicateKind::FLUENT).size());
    }
    return index;
}

template<typename T>
StateView<T> StateRepository<T>::get_or_create_initial_state()
{
    return StateView<T>(zub::Index<State<T>>(register_state(m_task->get_layer()->initial_state())), this->shared_from_this());
}

template<typename T>
std::pair<StateView<T>, double> StateRepository<T>::get_or_create_successor_state(const StateView<T>& state, const ActionView& action)
{
    const auto& layer = *m_task->get_layer();
    const auto& records = layer.records();
    const auto index = records.action_of_binding(action.get_index());
    if (&action.get_repository() != records.repository().get() || !index)
        throw_action_of_another_task();
    auto& successor = m_storage->successor;
    if (!core::apply_into(layer, layer.action(*index), get_state_data(state.get_index()), successor))
        throw std::invalid_argument(fmt::format("action {} is not applicable in state {}", formalism::planning::to_string(action), state.get_index()));
    const zub::Index<State<T>> successor_index(register_state(successor.state));
    // Copying the source state's share of this repository is cheaper than
    // locking the weak reference behind shared_from_this.
    if (state.get_state_repository().get() == this)
        return { StateView<T>(successor_index, state.get_state_repository()), successor.cost };
    return { StateView<T>(successor_index, this->shared_from_this()), successor.cost };
}

template<typename T>
std::pair<std::uint32_t, double> StateRepository<T>::get_or_create_successor_index(std::uint32_t state, std::uint32_t action)
{
    const auto& layer = *m_task->get_layer();
    auto& successor = m_storage->successor;
    if (!core::apply_into(layer, layer.action(action), get_state_data(state), successor))
        throw std::invalid_argument(fmt::format("action {} is not applicable in state {}",
                                                formalism::planning::to_string(ActionView(*layer.records().repository(), layer.records().binding_of_action(action))),
                                                state));
    return { register_state(successor.state), successor.cost };
}

template<typename T>
void StateRepository<T>::expand_strips(const core::StripsActions& strips, std::uint32_t state, std::vector<Transition>& transitions)
{
    auto& storage = *m_storage;
    const KeyParts source(storage.keys.key(state));
    const auto num_words = std::max<std::size_t>(strips.num_words(), source.words.size());
    // Keys are a few words: plain loops here beat calls of memcpy and memset.
    auto& words = storage.source_words;
    words.resize(num_words);
    for (std::size_t i = 0; i < num_words; ++i)
        words[i] = i < source.words.size() ? source.words[i] : 0;
    strips.applicable_positions(std::span(words).first(strips.num_words()), storage.positions);

    // All successor keys first, one stride each, then their look-ups: the
    // table slots of later keys load while earlier keys are looked up.
    const auto num_values = source.values.size();
    const auto stride = 1 + num_words + num_values;
    auto& keys = storage.successor_keys;
    keys.resize(stride * storage.positions.size());
    auto& key_hashes = storage.successor_key_hashes;
    key_hashes.resize(storage.positions.size());
    auto& key_lengths = storage.successor_key_lengths;
    key_lengths.resize(storage.positions.size());
    for (std::size_t i = 0; i < storage.positions.size(); ++i)
    {
        auto* key = keys.data() + i * stride;
        for (std::size_t word = 0; word < num_words; ++word)
            key[1 + word] = words[word];
        strips.apply(storage.positions[i], std::span(key + 1, num_words));
        auto num_successor_words = num_words;
        while (num_successor_words > 0 && key[num_successor_words] == 0)
            --num_successor_words;
        key[0] = num_successor_words | (static_cast<std::uint64_t>(num_values) << 32);
        for (std::size_t value = 0; value < num_values; ++value)
            key[1 + num_successor_words + value] = source.values[value];
        key_lengths[i] = 1 + num_successor_words + num_values;
        key_hashes[i] = StateKeys::hash(std::span(key, key_lengths[i]));
        storage.keys.prefetch(key_hashes[i]);
    }
    for (std::size_t i = 0; i < storage.positions.size(); ++i)
    {
        const auto position = storage.positions[i];
        const auto successor = register_key(std::span(keys.data() + i * stride, key_lengths[i]), key_hashes[i]);
        transitions.push_back(Transition { strips.action(position), successor, strips.cost(position) });
    }
}

template<typename T>
void StateRepository<T>::get_or_create_transitions(std::uint32_t state, std::vector<Transition>& transitions)
{
    transitions.clear();
    auto& layer = *m_task->get_layer();
    if constexpr (std::is_same_v<T, GroundTag>)
    {
        if (layer.grounding() && layer.grounding()->strips)
        {
            require_registered(state, m_storage->keys.size());
            expand_strips(*layer.grounding()->strips, state, transitions);
            return;
        }
    }
    const auto& data = get_state_data(state);
    for (const auto action : core::applicable_actions<T>(layer, data))
    {
        const auto [successor, cost] = get_or_create_successor_index(state, action);
        transitions.push_back(Transition { action, successor, cost });
    }
}

template<typename T>
StateView<T> StateRepository<T>::get_registered_state(std::uint32_t index)
{
    require_registered(index, m_storage->keys.size());
    return StateView<T>(zub::Index<State<T>>(index), this->shared_from_this());
}

template<typename T>
std::uint32_t StateRepository<T>::get_state_count() const
{
    return m_storage->keys.size();
}

template<typename T>
const UnpackedState<T>& StateRepository<T>::get_state_data(std::uint32_t index) const
{
    auto& storage = *m_storage;
    require_registered(index, storage.keys.size());
    auto& slot = storage.contents_of[index];
    if (const auto* contents = slot.load(std::memory_order_acquire))
        return *contents;
    const std::lock_guard lock(storage.contents_mutex);
    if (const auto* contents = slot.load(std::memory_order_relaxed))
        return *contents;
    const KeyParts key(storage.keys.key(index));
    UnpackedState<T> contents;
    for (std::size_t word = 0; word < key.words.size(); ++word)
        for (auto bits = key.words[word]; bits != 0; bits &= bits - 1)
            contents.fluent_atoms.set(64 * word + static_cast<std::size_t>(std::countr_zero(bits)));
    for (const auto value : key.values)
        contents.fluent_values.push_back(std::bit_cast<double>(value));
    core::evaluate_axioms<T>(*m_task->get_layer(), contents);
    storage.contents.push_back(std::move(contents));
    slot.store(&storage.contents.back(), std::memory_order_release);
    return storage.contents.back();
}

template<typename T>
const typename FluentFactsOf<T>::type& StateRepository<T>::get_fluent_facts(std::uint32_t index) const
{
    const auto& data = get_state_data(index);
    if constexpr (std::is_same_v<T, GroundTag>)
    {
        auto& storage = *m_storage;
        const std::lock_guard lock(storage.ground_fluent_facts_mutex);
        if (storage.ground_fluent_facts.size() <= index)
        {
            storage.ground_fluent_facts.resize(index + 1);
            storage.has_ground_fluent_facts.resize(index + 1, false);
        }
        auto& facts = storage.ground_fluent_facts[index];
        if (!storage.has_ground_fluent_facts[index])
        {
            const auto num_variables = storage.num_variables[index];
            facts.assign(num_variables, 0);
            for (auto atom = data.fluent_atoms.find_first(); atom < num_variables; atom = data.fluent_atoms.find_next(atom))
                facts[atom] = 1;
            storage.has_ground_fluent_facts[index] = true;
        }
        return facts;
    }
    else
    {
        return data.fluent_atoms;
    }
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
const typename qel::planning::FluentFactsOf<T>::type& View<Index<qel::planning::State<T>>, std::shared_ptr<StateRepository<T>>>::get_fluent_facts() const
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
