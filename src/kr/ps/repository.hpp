#pragma once

#include "foundation/layer_links.hpp"
#include "foundation/repository_identity.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/ps/policy_types.hpp"

#include <cstdint>
#include <memory>

namespace talvo::kr::ps
{

/// The policy repository of family F: one table per type of L (added with the
/// policy types), layered over an optional parent, and the constructor
/// repository C its features' constructors live in. Its identity index is what
/// views of its records compare and hash by.
template<typename F, typename L, typename C>
class BasicRepository : public zub::RepositoryIdentity<std::uint64_t>, public zub::LayerLinks<BasicRepository<F, L, C>>
{
public:
    BasicRepository(C dl_repository, std::uint64_t index, const BasicRepository* parent = nullptr) :
        RepositoryIdentity(index),
        zub::LayerLinks<BasicRepository>(parent),
        m_dl_repository(std::move(dl_repository))
    {
    }

    const C& get_dl_repository() const noexcept { return m_dl_repository; }

    /// Empties every table, keeping its storage; the identity stays.
    void clear() {}

private:
    C m_dl_repository;
};

/// The policy repository of family F.
template<typename F>
using Repository = BasicRepository<F, typename PolicyTypesOf<F>::type, std::shared_ptr<kr::dl::BasicConstructorRepository<F>>>;

}
