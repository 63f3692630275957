#pragma once

// Index lists of policy records, read through the record's view: as new
// lists of views that keep the called view alive. Records of the policy
// repository are viewed in it; argument and register declarations in the
// constructor repository that the policy repository holds.

#include "foundation/offset_vector.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/view_list_caster.hpp"
#include "foundation/view_list.hpp"
#include "kr/dl/ext/declarations.hpp"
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

/// A list of declarations reads as the declarations' views in the policy
/// repository's constructor repository.
template<typename F, typename L, typename C, typename D>
    requires talvo::kr::dl::Declaration<D>
struct FieldView<talvo::kr::ps::BasicRepository<F, L, C>, Vector<Index<D>>>
{
    static ViewList<D, talvo::kr::dl::BasicConstructorRepository<F>> make(const talvo::kr::ps::BasicRepository<F, L, C>& repository,
                                                                         const Vector<Index<D>>& indices)
    {
        return { &*repository.get_dl_repository(), &indices };
    }
};

/// A list of index lists reads as a new list of lists of views.
template<typename F, typename L, typename C, typename U>
struct FieldView<talvo::kr::ps::BasicRepository<F, L, C>, Vector<Vector<Index<U>>>>
{
    static ViewGroups<U, talvo::kr::ps::BasicRepository<F, L, C>> make(const talvo::kr::ps::BasicRepository<F, L, C>& repository,
                                                                      const Vector<Vector<Index<U>>>& groups)
    {
        return { &repository, &groups };
    }
};

}
