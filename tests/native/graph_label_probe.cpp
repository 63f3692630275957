// Binds the graph containers over a small label type through the generic
// container binder, the way the label families of other submodules do, so
// the tests can check the label path: labels by reference, copies out.
#include "graphs/backward_static_graph_view.hpp"
#include "graphs/bidirectional_static_graph.hpp"
#include "graphs/dynamic_graph.hpp"
#include "graphs/python/container_binder.hpp"
#include "graphs/static_graph.hpp"
#include "graphs/static_graph_builder.hpp"

#include <fmt/format.h>
#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include <cstdint>
#include <string>
#include <tuple>

namespace nb = nanobind;
using namespace talvo::graphs;
using namespace talvo::graphs::python;

namespace
{
// A label with a number and an owned string, so copying it also copies text and is more than a
// copy of plain bytes.
struct ProbeLabel
{
    std::uint32_t value;
    std::string text;

    // Both fields count towards identity: (1, "a") and (1, "b") are different labels. The tuple
    // refers to the label's own fields and must not outlive it.
    auto identifying_members() const { return std::tie(value, text); }
};

using Builder = StaticGraphBuilder<ProbeLabel, ProbeLabel>;
using Static = StaticGraph<ProbeLabel, ProbeLabel>;
using Backward = BackwardStaticGraphView<Static>;
using Bidirectional = BidirectionalStaticGraph<ProbeLabel, ProbeLabel>;
using Dynamic = DynamicGraph<ProbeLabel, ProbeLabel>;
}

template<>
struct fmt::formatter<ProbeLabel> : fmt::formatter<fmt::string_view>
{
    auto format(const ProbeLabel& label, fmt::format_context& context) const
    {
        // The whole text is built first and then handed to the string formatter, so a width or
        // alignment applies to both lines as one string. Value 3 with text "a" gives value=3, a
        // line break and text=a.
        return fmt::formatter<fmt::string_view>::format(fmt::format("value={}\ntext={}", label.value, label.text), context);
    }
};

NB_MODULE(_graph_label_probe, m)
{
    // The fields are read-only, so Python cannot change a label after making it.
    nb::class_<ProbeLabel>(m, "ProbeLabel")
        .def(nb::init<std::uint32_t, std::string>())
        .def_ro("value", &ProbeLabel::value)
        .def_ro("text", &ProbeLabel::text)
        .def("__eq__", [](const ProbeLabel& lhs, const ProbeLabel& rhs) { return zub::EqualTo<ProbeLabel> {}(lhs, rhs); });

    nb::class_<Builder> builder(m, "ProbeGraphBuilder");
    bind_builder_methods(builder);

    nb::class_<Static> graph(m, "StaticProbeGraph");
    // The static and bidirectional binders also take the builder type, while those for the
    // backward view and the dynamic graph work from the container alone.
    bind_static_graph_methods<Static, Builder>(graph);

    nb::class_<Backward> backward(m, "BackwardProbeGraphView");
    bind_backward_view_methods(backward);

    nb::class_<Bidirectional> bidirectional(m, "ProbeGraph");
    bind_bidirectional_graph_methods<Bidirectional, Builder>(bidirectional);

    nb::class_<Dynamic> dynamic(m, "DynamicProbeGraph");
    bind_dynamic_graph_methods(dynamic);
}
