#pragma once

#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/constructors.hpp"

/// The category record that names the kind record `kind_index`, not interned.
template<typename K>
zub::Data<talvo::kr::dl::CategoryHandleOf<K>> category_record(zub::Index<K> kind_index)
{
    zub::Data<talvo::kr::dl::CategoryHandleOf<K>> record;
    record.variant = kind_index;
    return record;
}

/// Interns the kind record and the category record that names it.
template<typename K>
zub::Index<talvo::kr::dl::CategoryHandleOf<K>> intern(talvo::kr::dl::BasicConstructorRepository<talvo::kr::dl::FamilyOf<K>>& repository, zub::Data<K> record)
{
    auto handle = category_record(repository.get_or_create(record).first);
    return repository.get_or_create(handle).first;
}
