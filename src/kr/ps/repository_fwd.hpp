#pragma once

// The names of the policy repository types, for headers that pass
// repositories on without using them.

#include "kr/ps/policy_types.hpp"

#include <memory>

namespace talvo::kr::dl
{
template<typename F>
class BasicConstructorRepository;
}

namespace talvo::kr::ps
{

template<typename F, typename L, typename C>
class BasicRepository;

/// The policy repository of family F.
template<typename F>
using Repository = BasicRepository<F, typename PolicyTypesOf<F>::type, std::shared_ptr<kr::dl::BasicConstructorRepository<F>>>;

}
