#include "qel/planning/state_repository.hpp"

#include "core/evaluate.hpp"
#include "core/search_core.hpp"
#include "core/task_layer.hpp"
#include "qel/planning/task.hpp"

#include <bit>
#include <boost/container_hash/hash.hpp>
#include <boost/unordered/unordered_flat_map.hpp>
#include <cmath>
#include <deque>
#include <fmt/format.h>
#include <stdexcept>

namespace qel::planning
{
namespace
{
std::atomic<std::uint32_t> repository_counter { 0 };

/// The identity of a state: its true fluent atoms and its function values,
/// independent of trailing unused words and undefined values.
std::vector<std::uint64_t> state_key(const StateData& data)
{
    std::vector<std::uint64_t> key;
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
    return key;
}

struct KeyHash
{
    std::size_t operator()(const std::vector<std::uint64_t>& key) const { return boost::hash_range(key.begin(), key.end()); }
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
    std::deque<typename FluentFactsOf<T>::type> fluent_facts;
    boost::unordered_flat_map<std::vector<std::uint64_t>, std::uint32_t, KeyHash> index_of;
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
StateView<T> StateRepository<T>::register_state(UnpackedState<T> data)
{
    auto key = state_key(data);
    if (const auto it = m_storage->index_of.find(key); it != m_storage->index_of.end())
        return StateView<T>(zub::Index<State<T>>(it->second), this->shared_from_this());
    evaluate_axioms<T>(*m_task->get_layer(), data);
    const auto index = static_cast<std::uint32_t>(m_storage->states.size());
    if constexpr (std::is_same_v<T, GroundTag>)
    {
        const auto num_variables = m_task->get_layer()->atoms(core::PredicateKind::FLUENT).size();
        std::vector<std::uint32_t> facts(num_variables, 0);
        for (std::uint32_t v = 0; v < num_variables; ++v)
            facts[v] = data.fluent_atoms.test(v) ? 1 : 0;
        m_storage->fluent_facts.push_back(std::move(facts));
    }
    else
    {
        m_storage->fluent_facts.push_back(data.fluent_atoms);
    }
    m_storage->states.push_back(std::move(data));
    m_storage->index_of.emplace(std::move(key), index);
    return StateView<T>(zub::Index<State<T>>(index), this->shared_from_this());
}

template<typename T>
StateView<T> StateRepository<T>::get_or_create_initial_state()
{
    UnpackedState<T> data;
    static_cast<StateData&>(data) = m_task->get_layer()->initial_state();
    return register_state(std::move(data));
}

template<typename T>
std::pair<StateView<T>, double> StateRepository<T>::get_or_create_successor_state(const StateView<T>& state, const ActionView& action)
{
    const auto& layer = *m_task->get_layer();
    if (action.get_layer() != &layer)
        throw std::invalid_argument("the action belongs to another task");
    auto successor = core::apply(layer, layer.action(action.get_index()), get_state_data(state.get_index()));
    if (!successor)
        throw std::invalid_argument(fmt::format("action {} is not applicable in state {}", formalism::planning::to_string(action), state.get_index()));
    UnpackedState<T> data;
    static_cast<StateData&>(data) = std::move(successor->state);
    return { register_state(std::move(data)), successor->cost };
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
    return m_storage->fluent_facts.at(index);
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
