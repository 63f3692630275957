#pragma once

// The planning runtime's types, declared for headers that only name them.

#include "foundation/view.hpp"
#include "qel/formalism/repository.hpp"
#include "qel/tags.hpp"

#include <memory>

namespace zub
{
struct ExecutionContext;
}

namespace qel::core
{
class TaskLayer;
}

namespace qel::planning
{
/// The tag of a state's index in its repository.
template<typename T>
struct State
{
};

template<typename T>
class StateRepository;
template<typename T>
class Task;
template<typename T>
class AxiomEvaluator;
template<typename T>
class SuccessorGenerator;
template<typename T>
struct Node;
template<typename T>
struct LabeledNode;
template<typename T>
struct Plan;

/// A state: its index and a share of the repository that holds it.
template<typename T>
using StateView = zub::View<zub::Index<State<T>>, std::shared_ptr<StateRepository<T>>>;

/// A ground action: a lifted action bound to a row of objects, viewed
/// through the task's formalism layer.
using ActionView = zub::View<formalism::BindingIndex<formalism::planning::Action<LiftedTag>>, formalism::Repository>;
}
