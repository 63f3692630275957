#include "datasets/equivalence_labels.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace equivalence_label_format_test
{
using talvo::datasets::EquivalenceEdgeLabel;

// The label text is formatted as a whole, so width and alignment pad the
// complete text rather than a field.
TEST(EquivalenceLabelFormat, WidthAndAlignmentApplyToTheWholeText)
{
    EquivalenceEdgeLabel label;
    label.state_graph_index = 1;
    label.state_edge_index = 2;
    EXPECT_EQ(fmt::format("{}", label), "state_graph=1\nstate_edge=2");
    EXPECT_EQ(fmt::format("{:>30}", label), std::string(4, ' ') + "state_graph=1\nstate_edge=2");
    EXPECT_EQ(fmt::format("{:*<{}}", label, 28), "state_graph=1\nstate_edge=2**");
    EXPECT_EQ(fmt::format("{:.13}", label), "state_graph=1");
}
}
