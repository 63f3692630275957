#pragma once

#include <cstdint>
#include <string_view>

namespace talvo::datasets
{

/// The process-wide number of a name: equal names get equal numbers whatever
/// domain or task they come from, so colours made from names agree across
/// tasks (formalism indices of different layers may coincide).
std::uint32_t name_number(std::string_view name);

}
