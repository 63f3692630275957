#pragma once

#include "qel/export.hpp"
#include "qel/planning/declarations.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace qel::planning
{
/// A ground action of a task: an action schema applied to objects. It does not
/// own the task; the states of a search keep the task alive.
class QEL_API ActionView
{
public:
    ActionView(const core::TaskLayer* layer, std::uint32_t action) : m_layer(layer), m_action(action) {}

    std::uint32_t get_index() const { return m_action; }
    const std::string& get_name() const;
    std::vector<std::string> get_object_names() const;
    const core::TaskLayer* get_layer() const { return m_layer; }

    friend bool operator==(const ActionView& lhs, const ActionView& rhs) { return lhs.m_layer == rhs.m_layer && lhs.m_action == rhs.m_action; }

private:
    const core::TaskLayer* m_layer;
    std::uint32_t m_action;
};
}

namespace qel::formalism::planning
{
/// Options of plan-style action text; the defaults print "(name object ...)".
struct PlanFormatting
{
};

QEL_API std::string to_string(const qel::planning::ActionView& action);
QEL_API std::string to_string(const std::pair<qel::planning::ActionView, PlanFormatting>& action);
}
