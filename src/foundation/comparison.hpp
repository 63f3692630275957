#pragma once

#include "foundation/hash.hpp"

namespace zub::comparison
{

/// Base of a record shape or value class D: equality and lexicographic order
/// over `D::identifying_members()` in declaration order.
template<typename D>
struct Mixin
{
    friend bool operator==(const D& lhs, const D& rhs) { return lhs.identifying_members() == rhs.identifying_members(); }
    friend bool operator<(const D& lhs, const D& rhs) { return lhs.identifying_members() < rhs.identifying_members(); }
    friend bool operator<=(const D& lhs, const D& rhs) { return !(rhs < lhs); }
    friend bool operator>(const D& lhs, const D& rhs) { return rhs < lhs; }
    friend bool operator>=(const D& lhs, const D& rhs) { return !(lhs < rhs); }

    /// -1 when lhs < rhs, 1 when rhs < lhs, else 0.
    friend int three_way(const D& lhs, const D& rhs)
    {
        if (lhs < rhs)
        {
            return -1;
        }
        return rhs < lhs ? 1 : 0;
    }
};

}
