#pragma once

// The Boost.Graph view of every graph container.
#include "graphs/bgl/backward_static_graph_view.hpp"
#include "graphs/bgl/dynamic_graph_view.hpp"
#include "graphs/bgl/static_graph_builder_view.hpp"
#include "graphs/bgl/static_graph_view.hpp"
