#pragma once

// A named memory state of a module: a module names its entry memory state and
// its memory states, every module rule a source and a target memory state.

#include "kr/ps/ext/name_record.hpp"
#include "kr/ps/policy_types.hpp"

namespace zub
{

template<>
struct Data<talvo::kr::ps::ext::MemoryState> : talvo::kr::ps::ext::NameRecord<talvo::kr::ps::ext::MemoryState>
{
};

}
