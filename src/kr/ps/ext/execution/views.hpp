#pragma once

// Reading execution records through their views. Every accessor looks the
// record up in its table of the view's execution repository
// (`std::out_of_range` "Symbol index not found in local repository." for an
// index outside it) and reads one field in place. Views of other records come
// back bound to the repository that holds them: execution records to the same
// execution repository, modules, memory states and programs to its Ext policy
// repository, denotations to its denotation repository, register objects to
// the layer that holds them, found as the denotation repository resolves the
// members of its denotations (`kr::dl::semantics::resolve_member`).

#include "kr/dl/semantics/denotation_views.hpp"
#include "kr/ps/ext/execution/execution_repository.hpp"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace talvo::kr::ps::ext
{

template<typename X, typename T>
using ExecutionView = zub::View<zub::Index<X>, ExecutionRepository<T>>;

template<typename T>
using RegisterValuesView = ExecutionView<RegisterValues, T>;
template<typename T>
using CallArgumentsView = ExecutionView<CallArguments, T>;
template<typename T>
using CallStackView = ExecutionView<CallStack, T>;
template<typename T>
using ExecutionStateView = ExecutionView<ExecutionState<T>, T>;

/// The view of a record of X in the Ext family's policy repository.
template<typename X>
using ExtPolicyView = zub::View<zub::Index<X>, ps::Repository<ExtFamilyTag>>;

using ObjectView = kr::dl::semantics::ObjectView;
using ObjectPairView = std::pair<ObjectView, ObjectView>;

/// The objects of the concept registers, slot by slot.
template<typename T>
std::array<std::optional<ObjectView>, register_count> get_concept_values(const RegisterValuesView<T>& view)
{
    const auto& record = view.get_data();
    const auto& denotations = *view.get_repository().get_denotation_repository();
    std::array<std::optional<ObjectView>, register_count> values;
    for (std::size_t i = 0; i < register_count; ++i)
    {
        if (record.concept_values[i].has_value())
        {
            values[i] = kr::dl::semantics::resolve_member(denotations, record.concept_values[i]->value);
        }
    }
    return values;
}

/// The object pairs of the role registers, slot by slot.
template<typename T>
std::array<std::optional<ObjectPairView>, register_count> get_role_values(const RegisterValuesView<T>& view)
{
    const auto& record = view.get_data();
    const auto& denotations = *view.get_repository().get_denotation_repository();
    std::array<std::optional<ObjectPairView>, register_count> values;
    for (std::size_t i = 0; i < register_count; ++i)
    {
        if (const auto& slot = record.role_values[i]; slot.has_value())
        {
            values[i].emplace(kr::dl::semantics::resolve_member(denotations, slot->first.value), kr::dl::semantics::resolve_member(denotations, slot->second.value));
        }
    }
    return values;
}

/// The denotation views of one stored argument list, in stored order.
template<typename C, typename T>
std::vector<kr::dl::semantics::DenotationView<C>> argument_views(const ExecutionRepository<T>& repository, const DenotationIndexList<C>& list)
{
    std::vector<kr::dl::semantics::DenotationView<C>> views;
    views.reserve(list.size());
    const auto& denotations = *repository.get_denotation_repository();
    for (const auto index : list)
    {
        views.emplace_back(denotations, index);
    }
    return views;
}

template<typename T>
auto get_concept_arguments(const CallArgumentsView<T>& view)
{
    return argument_views(view.get_repository(), view.get_data().concept_arguments);
}
template<typename T>
auto get_role_arguments(const CallArgumentsView<T>& view)
{
    return argument_views(view.get_repository(), view.get_data().role_arguments);
}
template<typename T>
auto get_boolean_arguments(const CallArgumentsView<T>& view)
{
    return argument_views(view.get_repository(), view.get_data().boolean_arguments);
}
template<typename T>
auto get_numerical_arguments(const CallArgumentsView<T>& view)
{
    return argument_views(view.get_repository(), view.get_data().numerical_arguments);
}

template<typename T>
ExtPolicyView<Module> get_module(const CallStackView<T>& view)
{
    return { *view.get_repository().get_policy_repository(), view.get_data().module };
}
template<typename T>
ExtPolicyView<MemoryState> get_memory_state(const CallStackView<T>& view)
{
    return { *view.get_repository().get_policy_repository(), view.get_data().memory_state };
}
template<typename T>
RegisterValuesView<T> get_registers(const CallStackView<T>& view)
{
    return { view.get_repository(), view.get_data().registers };
}
template<typename T>
CallArgumentsView<T> get_arguments(const CallStackView<T>& view)
{
    return { view.get_repository(), view.get_data().arguments };
}
template<typename T>
std::optional<CallStackView<T>> get_caller(const CallStackView<T>& view)
{
    const auto& caller = view.get_data().caller;
    if (!caller.has_value())
    {
        return std::nullopt;
    }
    return CallStackView<T>(view.get_repository(), *caller);
}
template<typename T>
bool has_caller(const CallStackView<T>& view)
{
    return view.get_data().caller.has_value();
}

/// The registered planning state, from the task's state repository (whose
/// errors propagate).
template<typename T>
qel::planning::StateView<T> get_state(const ExecutionStateView<T>& view)
{
    return view.get_repository().get_state_repository()->get_registered_state(view.get_data().state.value);
}
template<typename T>
ExtPolicyView<ModuleProgram> get_program(const ExecutionStateView<T>& view)
{
    return { *view.get_repository().get_policy_repository(), view.get_data().program };
}
template<typename T>
ExecutionPhase get_phase(const ExecutionStateView<T>& view)
{
    return view.get_data().phase;
}
template<typename T>
CallStackView<T> get_call_stack(const ExecutionStateView<T>& view)
{
    return { view.get_repository(), view.get_data().call_stack };
}

}
