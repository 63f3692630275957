#pragma once

#include "foundation/formalism/object.hpp"
#include "foundation/formalism/view_iterator.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_vector.hpp"

namespace zub::formalism
{

/// A stored list of object indices together with the repository layer its
/// objects are looked up from.
template<typename R, typename ObjectTag>
struct ObjectListView
{
    const R* repository;
    const Vector<Index<Object<ObjectTag>>>* objects;

    ViewIterator<Object<ObjectTag>, R> begin() const noexcept { return { repository, objects->begin() }; }
    ViewIterator<Object<ObjectTag>, R> end() const noexcept { return { repository, objects->end() }; }
    std::uint32_t size() const noexcept { return objects->size(); }
};

}
