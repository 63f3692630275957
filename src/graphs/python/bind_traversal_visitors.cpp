#include "graphs/python/bindings.hpp"
#include "graphs/python/py_object_graphs.hpp"
#include "graphs/python/py_traversal_visitor.hpp"

namespace talvo::python
{

namespace
{
/// A plain instance's events do nothing; an instance of a Python subclass is
/// built as the trampoline, whose events reach the subclass's overrides.
/// Calling an event method from Python dispatches through the virtual table.
template<typename G>
void bind_traversal_visitor(nb::module_& m, const char* name)
{
    using Visitor = graphs::bgl::TraversalVisitor<G>;
    nb::class_<Visitor, graphs::PyTraversalVisitor<G>>(m, name)
        .def(nb::init<>())
        .def("initialize_vertex", &Visitor::initialize_vertex, nb::arg("vertex"))
        .def("start_vertex", &Visitor::start_vertex, nb::arg("vertex"))
        .def("discover_vertex", &Visitor::discover_vertex, nb::arg("vertex"))
        .def("examine_vertex", &Visitor::examine_vertex, nb::arg("vertex"))
        .def("examine_edge", &Visitor::examine_edge, nb::arg("edge"))
        .def("tree_edge", &Visitor::tree_edge, nb::arg("edge"))
        .def("non_tree_edge", &Visitor::non_tree_edge, nb::arg("edge"))
        .def("gray_target", &Visitor::gray_target, nb::arg("edge"))
        .def("black_target", &Visitor::black_target, nb::arg("edge"))
        .def("back_edge", &Visitor::back_edge, nb::arg("edge"))
        .def("forward_or_cross_edge", &Visitor::forward_or_cross_edge, nb::arg("edge"))
        .def("finish_vertex", &Visitor::finish_vertex, nb::arg("vertex"));
}
}

void bind_traversal_visitors(nb::module_& m)
{
    using namespace talvo::graphs::python;
    bind_traversal_visitor<PyDynamicGraph>(m, "DynamicGraphTraversalVisitor");
    bind_traversal_visitor<PyStaticGraph>(m, "StaticGraphTraversalVisitor");
    bind_traversal_visitor<PyBackwardStaticGraphView>(m, "BackwardStaticGraphViewTraversalVisitor");
}

}
