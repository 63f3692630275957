#include "qel/planning/state_repository.hpp"

#include "core/evaluate.hpp"
#include "core/formalism_export.hpp"
#include "core/search_core.hpp"
#include "core/task_layer.hpp"
#include "qel/planning/task.hpp"

#include <algorithm>
#include <bit>
#include <boost/container_hash/hash.hpp>
#include <boost/unordered/unordered_flat_set.hpp>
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

/// Appends the identity of a state to `key`: its true fluent atoms and its
/// function values, independent of trailing unused words and undefined values.
void append_state_key(const StateData& data, std::vector<std::uint64_t>& key)
{
    const auto& words = data.fluent_atoms.get_words();
    auto num_words = words.size();
    while (num_words > 0 && words[num_words - 1] == 0)
        --num_words;
    key.push_back(num_words);
    key.insert(key.end(), words.begin(), words.begin() + static_cast<std::ptrdiff_t>(num_words));
    auto num_values = data.fluent_values.size();
    while (num_values > 0 && std::isnan(data.fluent_values[num_values - 1]))
        --num_values;
    for (std::size_t i = 0; i < num_values; ++i)
    {
        const auto value = data.fluent_values[i];
        key.push_back(std::isnan(value) ? 0x7ff8000000000000ULL : std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value));
    }
}

using Key = std::span<const std::uint64_t>;

/// The keys of all registered states, back to back in one buffer: state i's
/// key is words offsets[i] to offsets[i + 1] - 1.
struct KeyBuffer
{
    std::vector<std::uint64_t> words;
    std::vector<std::size_t> offsets { 0 };

    Key operator[](std::uint32_t state) const { return Key(words.data() + offsets[state], offsets[state + 1] - offsets[state]); }
};

/// Hash and equality of state numbers by their keys, and of keys not yet
/// stored, so that looking a state up needs no allocation.
struct KeyHash
{
    using is_transparent = void;
    const KeyBuffer* keys;

    std::size_t operator()(Key key) const { return boost::hash_range(key.begin(), key.end()); }
    std::size_t operator()(std::uint32_t state) const { return (*this)((*keys)[state]); }
};

struct KeyEqual
{
    using is_transparent = void;
    const KeyBuffer* keys;

    // Stored keys are distinct: equal numbers are the only equal stored entries.
    bool operator()(std::uint32_t lhs, std::uint32_t rhs) const { return lhs == rhs; }
    bool operator()(Key key, std::uint32_t state) const { return std::ranges::equal(key, (*keys)[state]); }
    bool operator()(std::uint32_t state, Key key) const { return std::ranges::equal(key, (*keys)[state]); }
};

template<typename T>
void evaluate_axioms(core::TaskLayer& layer, StateData& data)
{
    data.derived_atoms = Bitset();
    if constexpr (std::is_same_v<T, GroundTag>)
        core::evaluate_axioms_ground(layer, data);
    else
        core::evaluate_axioms_lifted(layer, data);
}
}

template<typename T>
struct StateRepository<T>::Storage
{
    std::deque<UnpackedState<T>> states;  // never move: views hand out references
    // Ground fluent facts spell out every variable: they are made on first
    // request only, from the number of variables when the state was
    // registered. Lifted fluent facts are the true atoms themselves.
    std::vector<std::uint32_t> num_variables;
    std::deque<std::vector<std::uint32_t>> ground_fluent_facts;
    std::vector<bool> has_ground_fluent_facts;
    std::mutex ground_fluent_facts_mutex;
    KeyBuffer keys;
    boost::unordered_flat_set<std::uint32_t, KeyHash, KeyEqual> index_of { 0, KeyHash { &keys }, KeyEqual { &keys } };
    // Scratch reused by every successor: a state already known costs no allocation.
    core::Successor successor;
    std::vector<std::uint64_t> key;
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
StateView<T> StateRepository<T>::register_state(const StateData& data)
{
    auto& storage = *m_storage;
    storage.key.clear();
    append_state_key(data, storage.key);
    if (const auto it = storage.index_of.find(Key(storage.key)); it != storage.index_of.end())
        return StateView<T>(zub::Index<State<T>>(*it), this->shared_from_this());

    const auto index = static_cast<std::uint32_t>(storage.states.size());
    UnpackedState<T> state;
    state.fluent_atoms = data.fluent_atoms;
    state.fluent_values = data.fluent_values;
    evaluate_axioms<T>(*m_task->get_layer(), state);
    if constexpr (std::is_same_v<T, GroundTag>)
        storage.num_variables.push_back(m_task->get_layer()->atoms(core::PredicateKind::FLUENT).size());
    storage.states.push_back(std::move(state));
    storage.keys.words.insert(storage.keys.words.end(), storage.key.begin(), storage.key.end());
    storage.keys.offsets.push_back(storage.keys.words.size());
    storage.index_of.insert(index);
    return StateView<T>(zub::Index<State<T>>(index), this->shared_from_this());
}

template<typename T>
StateView<T> StateRepository<T>::get_or_create_initial_state()
{
    return register_state(m_task->get_layer()->initial_state());
}

template<typename T>
std::pair<StateView<T>, double> StateRepository<T>::get_or_create_successor_state(const StateView<T>& state, const ActionView& action)
{
    const auto& layer = *m_task->get_layer();
    const auto& records = layer.records();
    const auto index = records.action_of_binding(action.get_index());
    if (&action.get_repository() != records.repository().get() || !index)
        throw std::invalid_argument("the action belongs to another task");
    auto& successor = m_storage->successor;
    if (!core::apply_into(layer, layer.action(*index), get_state_data(state.get_index()), successor))
        throw std::invalid_argument(fmt::format("action {} is not applicable in state {}", formalism::planning::to_string(action), state.get_index()));
    return { register_state(successor.state), successor.cost };
}

template<typename T>
StateView<T> StateRepository<T>::get_registered_state(std::uint32_t index)
{
    if (index >= m_storage->states.size())
        throw std::out_of_range(fmt::format("state index {} is not registered (the repository holds {} states)", index, m_storage->states.size()));
    return StateView<T>(zub::Index<State<T>>(index), this->shared_from_this());
}

template<typename T>
std::uint32_t StateRepository<T>::get_state_count() const
{
    return static_cast<std::uint32_t>(m_storage->states.size());
}

template<typename T>
const UnpackedState<T>& StateRepository<T>::get_state_data(std::uint32_t index) const
{
    return m_storage->states.at(index);
}

template<typename T>
const typename FluentFactsOf<T>::type& StateRepository<T>::get_fluent_facts(std::uint32_t index) const
{
    const auto& data = m_storage->states.at(index);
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
