#pragma once

#include "foundation/repository_identity.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/ps/repository.hpp"
#include "qel/planning/state_repository.hpp"

#include <cstdint>
#include <memory>

namespace talvo::kr::ps::ext
{

/// Interns the records of module-program execution on one task (register
/// values, call arguments, call stacks and execution states; their tables come
/// with the records). Its identity index is what views of its records compare
/// and hash by. It shares the repositories its records refer to. Never copied
/// or moved.
template<typename T>
class ExecutionRepository : public zub::RepositoryIdentity<std::uint32_t>
{
public:
    ExecutionRepository(std::uint32_t index,
                        std::shared_ptr<qel::planning::StateRepository<T>> state_repository,
                        std::shared_ptr<kr::dl::semantics::DenotationRepository> denotation_repository,
                        std::shared_ptr<Repository<ExtFamilyTag>> policy_repository) :
        RepositoryIdentity(index),
        m_state_repository(std::move(state_repository)),
        m_denotation_repository(std::move(denotation_repository)),
        m_policy_repository(std::move(policy_repository))
    {
    }

    const std::shared_ptr<qel::planning::StateRepository<T>>& get_state_repository() const noexcept { return m_state_repository; }
    const std::shared_ptr<kr::dl::semantics::DenotationRepository>& get_denotation_repository() const noexcept { return m_denotation_repository; }
    const std::shared_ptr<Repository<ExtFamilyTag>>& get_policy_repository() const noexcept { return m_policy_repository; }

private:
    std::shared_ptr<qel::planning::StateRepository<T>> m_state_repository;
    std::shared_ptr<kr::dl::semantics::DenotationRepository> m_denotation_repository;
    std::shared_ptr<Repository<ExtFamilyTag>> m_policy_repository;
};

}
