#include "qel/formalism/operator_kinds.hpp"

#include <array>
#include <stdexcept>

namespace qel::formalism
{
namespace
{
template<std::size_t N, typename E>
std::string_view name_of(const std::array<std::string_view, N>& names, E value, const char* error)
{
    const auto position = static_cast<std::size_t>(value);
    if (position >= N)
        throw std::invalid_argument(error);
    return names[position];
}
}

std::string_view to_string(BooleanOperatorKind kind)
{
    static constexpr std::array<std::string_view, 6> names { "=", "!=", "<=", "<", ">=", ">" };
    return name_of(names, kind, "invalid BooleanOperatorKind");
}

std::string_view to_string(ArithmeticOperatorKind kind)
{
    static constexpr std::array<std::string_view, 4> names { "+", "-", "*", "/" };
    return name_of(names, kind, "invalid ArithmeticOperatorKind");
}

std::string_view to_string(NumericEffectOperatorKind kind)
{
    static constexpr std::array<std::string_view, 5> names { "assign", "increase", "decrease", "scale-up", "scale-down" };
    return name_of(names, kind, "invalid NumericEffectOperatorKind");
}

std::string_view to_string(OptimizationDirection direction)
{
    static constexpr std::array<std::string_view, 2> names { "minimize", "maximize" };
    return name_of(names, direction, "invalid OptimizationDirection");
}
}
