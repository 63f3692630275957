#pragma once

#include "foundation/repository_identity.hpp"
#include "kr/families.hpp"
#include "qel/formalism/repository.hpp"

#include <cstdint>
#include <memory>

namespace talvo::kr::dl
{

/// The store of one family's constructors, one table per constructor kind and
/// category; the tables are added with the constructor kinds. Its identity
/// index is what views of its constructors compare and hash by. It keeps the
/// planning formalism repository its atomic constructors name predicates of
/// alive. Owned by shared pointers and never copied or moved.
template<typename F>
class BasicConstructorRepository : public zub::RepositoryIdentity<std::uint64_t>
{
public:
    BasicConstructorRepository(std::shared_ptr<const qel::formalism::Repository> formalism_repository, std::uint64_t index) :
        RepositoryIdentity(index),
        m_formalism_repository(std::move(formalism_repository))
    {
    }

    const std::shared_ptr<const qel::formalism::Repository>& get_formalism_repository() const noexcept { return m_formalism_repository; }

    /// Empties every table, keeping its storage; the identity stays.
    void clear() {}

private:
    std::shared_ptr<const qel::formalism::Repository> m_formalism_repository;
};

}
