#pragma once

// The one-line atoms "(<keyword> <symbol>)" of the Ext family's conditions
// and effects. `text_of(repository, index)` (transitions.hpp, written once
// for every family) gives the atom of a concrete condition or effect, of a
// concrete condition or effect variant (the atom of what it holds) and of a
// condition or effect variant (the atom of the concrete variant it holds);
// a view of any of them formats as that atom with fmt "{}" (view_text.hpp).
// The Ext family's atom writers behind them are compiled once (texts.cpp),
// so that the units printing Ext conditions and effects instantiate none.

#include "kr/ps/operations.hpp"
#include "kr/ps/transitions.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace talvo::kr::ps
{

extern template std::string condition_atom<ExtFamilyTag>(const ext::Repository&, std::size_t, std::uint32_t);
extern template std::string effect_atom<ExtFamilyTag>(const ext::Repository&, std::size_t, std::uint32_t);

}
