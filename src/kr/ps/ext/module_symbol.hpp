#pragma once

// The name of a module: a module carries its symbol, and a call rule names
// the module it calls by it.

#include "kr/ps/ext/name_record.hpp"
#include "kr/ps/policy_types.hpp"

namespace zub
{

template<>
struct Data<talvo::kr::ps::ext::ModuleSymbol> : talvo::kr::ps::ext::NameRecord<talvo::kr::ps::ext::ModuleSymbol>
{
};

}
