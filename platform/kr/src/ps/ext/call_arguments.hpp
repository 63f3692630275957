#pragma once

// When a call of a module can run: its callee is a module of the program and
// it passes, per category, as many features as the callee declares arguments
// of that category. The categories may interleave in the call: the features
// of each category give the callee's arguments of that category in order.
// The program reader refuses a call that can never run; the successor
// expander steps one that a program made otherwise holds as `malformed_call`.

#include "foundation/data.hpp"
#include "kr/ps/ext/module.hpp"

#include <array>
#include <cstddef>

namespace talvo::kr::ps::ext
{

/// Arguments counted per category, in the order concept, role, boolean,
/// numerical (the order of `CallArgument`'s alternatives and of
/// `reader::Category`).
using ArgumentCounts = std::array<std::size_t, 4>;

/// The counts of `arguments`, `category_of` giving each one's category number.
template<typename Arguments, typename CategoryOf>
ArgumentCounts count_arguments(const Arguments& arguments, const CategoryOf& category_of)
{
    ArgumentCounts counts {};
    for (const auto& argument : arguments)
    {
        ++counts[category_of(argument)];
    }
    return counts;
}

/// The counts of the arguments that `module` declares.
inline ArgumentCounts declared_argument_counts(const zub::Data<Module>& module) noexcept
{
    return { module.concept_arguments.size(), module.role_arguments.size(), module.boolean_arguments.size(), module.numerical_arguments.size() };
}

}
