/*
 * Gives Python the search layer: tasks, states, state repositories, axiom evaluators, successor
 * generators, nodes and plans, for ground and for lifted tasks alike. A search task is made from a
 * planning task; the components are then made from the search task, two of them with an execution
 * context as well. States come out of a repository, are wrapped in nodes, and go to the generator,
 * which returns actions or labeled successor nodes. One template binds everything that depends on
 * the kind of task, so both variants have the same methods.
 */
#include "bindings.hpp"

#include "foundation/thread_exception_state.hpp"
#include "qel/planning/search_components.hpp"
#include "qel/planning/search_status.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"
#include "qel/planning/text.hpp"

#include <fmt/format.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/shared_ptr.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

namespace nb = nanobind;
using namespace qel;
using namespace qel::planning;

namespace duvur
{
namespace
{
// Each call makes a separate counter starting at 0; no two components made here share one.
std::shared_ptr<std::atomic<unsigned>> fresh_counter() { return std::make_shared<std::atomic<unsigned>>(0); }

/// The components take a fresh counter each, whose first value is their index.
template<typename Component, typename... Args>
std::shared_ptr<Component> make_component(Args&&... args)
{
    // This counter serves only to number the component and ends with the call. The counter that a
    // component receives among its arguments is another one, made by the caller.
    auto counter = fresh_counter();
    // `fetch_add` returns the value before the addition, so the index is 0. Relaxed order is
    // enough, as no other thread can see the counter yet.
    const auto index = counter->fetch_add(1, std::memory_order_relaxed);
    return std::make_shared<Component>(index, std::forward<Args>(args)...);
}

/// Actions are borrowed views into the task's formalism layer: each Python
/// action keeps the generator, and with it the task, alive. The generator
/// arrives converted, so that an uninitialised one raises TypeError as every
/// other method does.
template<typename T>
nb::list applicable_actions(const SuccessorGenerator<T>& generator, const StateView<T>& state)
{
    // Finds the Python object that already wraps this generator instead of making a new one. That
    // works because `generator` refers to the wrapped instance itself, so the address matches.
    const nb::object owner = nb::find(&generator);
    nb::list result;
    for (const auto& action : generator.get_applicable_actions(state))
    {
        auto object = nb::cast(action);
        // The tie is made for each action, not for the list: an action taken out of the list has
        // to stay valid after the list and the caller's generator are gone. With no applicable
        // action the result is an empty list.
        nb::keep_alive_obj(object, owner);
        result.append(object);
    }
    return result;
}

// Ground and lifted classes are distinct native types, so passing a lifted state to a ground
// generator raises a TypeError.
template<typename T>
void bind_variant(nb::module_& m, const std::string& prefix)
{
    // Returns a temporary string. In the statements below it lives until the whole chain of
    // definitions ends, so its `c_str()` is valid while the class is made.
    const auto name = [&](const char* suffix) { return prefix + suffix; };

    // The factory returns a `shared_ptr`, the form in which the components below take their task.
    nb::class_<Task<T>>(m, name("SearchTask").c_str())
        .def(nb::new_([](const formalism::planning::PlanningTask<T>& task) { return std::make_shared<Task<T>>(task); }), nb::arg("planning_task"))
        .def("get_planning_task", &Task<T>::get_planning_task)
        .def("get_planning_domain", &Task<T>::get_planning_domain)
        .def("is_goal", &Task<T>::is_goal, nb::arg("state"))
        .def("get_action_cost", &Task<T>::get_action_cost, nb::arg("state"), nb::arg("action"));

    // No constructor is bound, so a state always comes from the library. The hash puts the
    // repository's number above the state's index: index 5 in repository 2 gives 2 * 2^32 + 5 =
    // 8589934597.
    nb::class_<StateView<T>>(m, name("State").c_str())
        .def("get_index", &StateView<T>::get_index)
        .def("identifying_members", &StateView<T>::identifying_members)
        .def("get_state_repository", &StateView<T>::get_state_repository)
        .def("get_fluent_atoms", &fluent_atom_texts<T>, "Texts of the true fluent atoms.")
        .def("get_derived_atoms", &derived_atom_texts<T>, "Texts of the true derived atoms.")
        .def("get_fluent_values", &fluent_value_texts<T>, "Texts and values of the defined fluent function terms.")
        .def("__eq__", [](const StateView<T>& lhs, const StateView<T>& rhs) { return lhs == rhs; })
        .def("__hash__", [](const StateView<T>& state) { const auto [index, repository] = state.identifying_members(); return (std::uint64_t { repository } << 32) | index; })
        .def("__str__", &to_string<T>)
        .def("__repr__", &to_string<T>);

    // The repository needs only the task, while the evaluator and the generator also take an
    // execution context.
    nb::class_<StateRepository<T>>(m, name("StateRepository").c_str())
        .def(nb::new_([](std::shared_ptr<Task<T>> task) { return make_component<StateRepository<T>>(std::move(task), false, fresh_counter()); }), nb::arg("task"))
        .def("get_initial_state", &StateRepository<T>::get_or_create_initial_state)
        .def("get_registered_state", &StateRepository<T>::get_registered_state, nb::arg("index"))
        .def("get_state_count", &StateRepository<T>::get_state_count)
        .def("get_task", &StateRepository<T>::get_task);

    nb::class_<AxiomEvaluator<T>>(m, name("AxiomEvaluator").c_str())
        .def(nb::new_([](std::shared_ptr<Task<T>> task, std::shared_ptr<zub::ExecutionContext> context)
                      { return make_component<AxiomEvaluator<T>>(std::move(task), std::move(context), fresh_counter()); }),
             nb::arg("task"), nb::arg("execution_context"))
        .def("get_task", &AxiomEvaluator<T>::get_task);

    // The repr names the state by its index, such as "Node(state=5, metric=2.5)", without listing
    // its atoms.
    nb::class_<Node<T>>(m, name("Node").c_str())
        .def(nb::init<StateView<T>, double>(), nb::arg("state"), nb::arg("metric") = 0.0)
        .def_rw("state", &Node<T>::state)
        .def_rw("metric", &Node<T>::metric)
        .def("__eq__", [](const Node<T>& lhs, const Node<T>& rhs) { return lhs == rhs; })
        .def("__repr__", [](const Node<T>& node) { return fmt::format("Node(state={}, metric={})", node.state.get_index(), node.metric); });

    nb::class_<LabeledNode<T>>(m, name("LabeledNode").c_str())
        .def_rw("label", &LabeledNode<T>::label)
        .def_rw("node", &LabeledNode<T>::node);

    // The fields are plain storage that Python may overwrite one by one. Nothing is recomputed:
    // replacing three successor nodes by two leaves `length` and `cost` as they were, so set them
    // together.
    nb::class_<Plan<T>>(m, name("Plan").c_str())
        .def_rw("start_node", &Plan<T>::start_node)
        .def_rw("labeled_succ_nodes", &Plan<T>::labeled_succ_nodes)
        .def_rw("length", &Plan<T>::length)
        .def_rw("cost", &Plan<T>::cost);

    // `get_applicable_actions` goes through the function above, which adds the lifetime ties.
    nb::class_<SuccessorGenerator<T>>(m, name("SuccessorGenerator").c_str())
        .def(nb::new_([](std::shared_ptr<Task<T>> task, std::shared_ptr<zub::ExecutionContext> context)
                      { return make_component<SuccessorGenerator<T>>(std::move(task), std::move(context), fresh_counter()); }),
             nb::arg("task"), nb::arg("execution_context"))
        .def("get_applicable_actions", &applicable_actions<T>, nb::arg("state"), "Ground actions applicable in the state; each keeps the generator alive.")
        .def("get_labeled_successor_nodes", &SuccessorGenerator<T>::get_labeled_successor_nodes, nb::arg("node"), nb::call_guard<zub::ThreadExceptionState>())
        .def("get_task", &SuccessorGenerator<T>::get_task);
}
}

void bind_search(nb::module_& m)
{
    nb::enum_<SearchStatus>(m, "SearchStatus")
        .value("COMPLETED", SearchStatus::COMPLETED)
        .value("OUT_OF_STATES", SearchStatus::OUT_OF_STATES)
        .value("OUT_OF_TIME", SearchStatus::OUT_OF_TIME)
        .value("FAILED", SearchStatus::FAILED);

    // Held by `shared_ptr` so that one context can be given to several evaluators and generators,
    // of either variant.
    nb::class_<zub::ExecutionContext>(m, "ExecutionContext")
        .def(nb::new_([]() { return std::make_shared<zub::ExecutionContext>(); }))
        .def_ro("num_threads", &zub::ExecutionContext::num_threads);

    // The prefix becomes part of each class name, as in `GroundSearchTask` and `LiftedSearchTask`.
    bind_variant<GroundTag>(m, "Ground");
    bind_variant<LiftedTag>(m, "Lifted");
}
}
