#pragma once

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
class DenotationRepository
{
public:
    DenotationRepository(std::shared_ptr<const qel::formalism::Repository> planning_repository, std::uint64_t index) :
        m_planning_repository(std::move(planning_repository)),
        m_index(index)
    {
    }
    DenotationRepository(const DenotationRepository&) = delete;
    DenotationRepository& operator=(const DenotationRepository&) = delete;

    const std::uint64_t& get_index() const noexcept { return m_index; }
    const std::shared_ptr<const qel::formalism::Repository>& get_planning_repository() const noexcept { return m_planning_repository; }

private:
    std::shared_ptr<const qel::formalism::Repository> m_planning_repository;
    std::uint64_t m_index;
};

}
