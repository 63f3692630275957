#pragma once

#include "foundation/index.hpp"
#include "foundation/offset_vector.hpp"

namespace zub
{

/// A stored list of indices of records of T, referred to in place together
/// with the repository R that stores those records. Valid as long as the
/// record holding the list is stored.
template<typename T, typename R>
struct ViewList
{
    const R* repository;
    const Vector<Index<T>>* indices;
};

}

namespace zub
{

/// A stored list of lists of indices of records of T (groups), referred to in
/// place together with the repository R that stores those records. Valid as
/// long as the record holding the groups is stored.
template<typename T, typename R>
struct ViewGroups
{
    const R* repository;
    const Vector<Vector<Index<T>>>* groups;
};

}
