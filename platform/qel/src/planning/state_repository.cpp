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

/// The key that starts at `header`; its length is in its header.
std::span<const std::uint64_t> key_starting_at(const std::uint64_t* header) { return { header, 1 + (*header & 0xFFFFFFFF) + (*header >> 32) }; }

/// The states' numbers and keys back to back in one buffer, each entry the
/// state's number followed by its key. The index holds entry offsets, so a
/// look-up reads the key right where the number is.
struct KeyBuffer
{
    std::vector<std::uint64_t> words;

    std::uint64_t append(std::uint32_t state, const std::vector<std::uint64_t>& key)
    {
        const auto offset = words.size();
        words.push_back(state);
        words.insert(words.end(), key.begin(), key.end());
        return offset;
    }

    std::uint32_t state_at(std::uint64_t offset) const { return static_cast<std::uint32_t>(words[offset]); }
    std::span<const std::uint64_t> key_at(std::uint64_t offset) const { return key_starting_at(words.data() + offset + 1); }
};

/// A key not yet stored, to look up without copying it.
struct Probe
{
    std::span<const std::uint64_t> key;
};

/// Hash and equality of stored entries by their keys, and of probes.
struct KeyHash
{
    using is_transparent = void;
    const KeyBuffer* keys;

    static std::size_t hash(std::span<const std::uint64_t> key) { return boost::hash_range(key.begin(), key.end()); }
    std::size_t operator()(Probe probe) const { return hash(probe.key); }
    std::size_t operator()(std::uint64_t offset) const { return hash(keys->key_at(offset)); }
};

struct KeyEqual
{
    using is_transparent = void;
    const KeyBuffer* keys;

    static bool equal(std::span<const std::uint64_t> lhs, std::span<const std::uint64_t> rhs)
    {
        // Headers first: they hold the lengths.
        for (std::size_t i = 0; i < lhs.size(); ++i)
            if (lhs[i] != rhs[i])
                return false;
        return true;
    }

    // Stored keys are distinct: equal offsets are the only equal stored entries.
    bool operator()(std::uint64_t lhs, std::uint64_t rhs) const { return lhs == rhs; }
    bool operator()(Probe probe, std::uint64_t offset) const { return equal(probe.key, keys->key_at(offset)); }
    bool operator()(std::uint64_t offset, Probe probe) const { return equal(probe.key, keys->key_at(offset)); }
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
    boost::unordered_flat_set<std::uint64_t, KeyHash, KeyEqual> index_of { 0, KeyHash { &keys }, KeyEqual { &keys } };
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
std::uint32_t StateRepository<T>::register_state(const StateData& data)
{
    auto& storage = *m_storage;
    make_state_key(data, storage.key);
    if (const auto it = storage.index_of.find(Probe { storage.key }); it != storage.index_of.end())
        return storage.keys.state_at(*it);

    const auto index = static_cast<std::uint32_t>(storage.states.size());
    UnpackedState<T> state;
    state.fluent_atoms = data.fluent_atoms;
    state.fluent_values = data.fluent_values;
    evaluate_axioms<T>(*m_task->get_layer(), state);
    if constexpr (std::is_same_v<T, GroundTag>)
        storage.num_variables.push_back(m_task->get_layer()->atoms(core::PredicateKind::FLUENT).size());
    storage.states.push_back(std::move(state));
    storage.index_of.insert(storage.keys.append(index, storage.key));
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
        throw std::invalid_argument("the action belongs to another task");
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
