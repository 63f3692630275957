#pragma once

// What a search or a structural termination test marks before it reads a
// policy repository without the interpreter lock.

#include "kr/ps/repository_fwd.hpp"
#include "kr/repository_readers.hpp"

namespace talvo::kr::ps
{

/// Counts one reader of a policy repository and of its constructor
/// repository for the mark's lifetime: meanwhile both refuse `clear`, and
/// the policy repository refuses interning as well. Both must outlive the
/// mark.
class PolicyReadMark
{
public:
    template<typename F, typename L, typename C>
    explicit PolicyReadMark(const BasicRepository<F, L, C>& repository) noexcept :
        m_policies(repository.get_readers()),
        m_constructors(repository.get_dl_repository()->get_readers())
    {
    }

private:
    RepositoryReadMark m_policies;
    RepositoryReadMark m_constructors;
};

}
