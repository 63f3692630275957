#pragma once

#include "foundation/repository_identity.hpp"
#include "qel/formalism/repository.hpp"

#include <cstdint>
#include <memory>

namespace talvo::kr::dl::semantics
{

/// Interns the denotations that evaluation produces, one record set per
/// category (added with the evaluation). Its identity index is what views of
/// its denotations compare and hash by; the planning repository resolves the
/// objects of concept and role denotations. Lives on the heap behind shared
/// pointers; never copied or moved.
class DenotationRepository : public zub::RepositoryIdentity<std::uint64_t>
{
public:
    DenotationRepository(std::shared_ptr<const qel::formalism::Repository> planning_repository, std::uint64_t index) :
        RepositoryIdentity(index),
        m_planning_repository(std::move(planning_repository))
    {
    }

    const std::shared_ptr<const qel::formalism::Repository>& get_planning_repository() const noexcept { return m_planning_repository; }

private:
    std::shared_ptr<const qel::formalism::Repository> m_planning_repository;
};

}
