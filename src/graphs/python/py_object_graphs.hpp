#pragma once

#include "graphs/backward_static_graph_view.hpp"
#include "graphs/bidirectional_static_graph.hpp"
#include "graphs/dynamic_graph.hpp"
#include "graphs/python/py_object_property.hpp"
#include "graphs/static_graph.hpp"
#include "graphs/static_graph_builder.hpp"

namespace talvo::graphs::python
{

/// The containers of the `graphs` submodule: every vertex and edge property a
/// Python object.
using PyDynamicGraph = DynamicGraph<PyObjectProperty, PyObjectProperty>;
using PyStaticGraphBuilder = StaticGraphBuilder<PyObjectProperty, PyObjectProperty>;
using PyStaticGraph = StaticGraph<PyObjectProperty, PyObjectProperty>;
using PyBackwardStaticGraphView = BackwardStaticGraphView<PyStaticGraph>;
using PyBidirectionalStaticGraph = BidirectionalStaticGraph<PyObjectProperty, PyObjectProperty>;

}
