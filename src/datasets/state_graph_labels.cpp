/*
 * Renders an action with default-constructed plan formatting; edge label text begins with it.
 */
#include "datasets/state_graph_labels.hpp"

namespace talvo::datasets
{

std::string action_text(const ActionView& action)
{
    return qel::formalism::planning::to_string(std::pair { action, qel::formalism::planning::PlanFormatting {} });
}

}
