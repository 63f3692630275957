#pragma once

// Index lists of policy records, read through the record's view.

#include "foundation/offset_vector.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/view_list_caster.hpp"
#include "foundation/view_list.hpp"
#include "kr/ps/repository_fwd.hpp"

namespace zub::python
{

/// A list of indices in a record of a policy repository reads, on the
/// record's view, as a new list of the views of the records it names.
template<typename F, typename L, typename C, typename U>
struct FieldView<talvo::kr::ps::BasicRepository<F, L, C>, Vector<Index<U>>>
{
    static ViewList<U, talvo::kr::ps::BasicRepository<F, L, C>> make(const talvo::kr::ps::BasicRepository<F, L, C>& repository, const Vector<Index<U>>& indices)
    {
        return { &repository, &indices };
    }
};

}
