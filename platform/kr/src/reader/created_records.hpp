#pragma once

// Creating records of the Base family's constructor repository from units
// other than its interner (feature generation): the repository's
// `get_or_create` computes a record's height over its fields, which costs far
// more to compile for every record type than a call costs to run, so it is
// compiled once, with the family's interner (interner_base.cpp).

#include "kr/dl/constructor_repository.hpp"

#include <utility>

namespace talvo::kr::dl
{

/// `repository.get_or_create(record)`, for every record type T of the Base
/// family's constructor repository.
template<typename T>
std::pair<zub::Index<T>, bool> get_or_create_base(BasicConstructorRepository<BaseFamilyTag>& repository, zub::Data<T>& record);

}
