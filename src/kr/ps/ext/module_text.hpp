#pragma once

// The text forms of module programs and modules, their names and their
// syntactic complexities, compiled once (module_text.cpp). The forms are
// written at the stream's indentation level and leave it as they found it,
// also when a look-up fails midway; what was written until then stays.
// Names are written as the name tokens of kr/name_text.hpp, so that every
// printed form reads back as the same records.

#include "foundation/index.hpp"
#include "foundation/view.hpp"
#include "kr/ps/repository_fwd.hpp"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace talvo::kr::ps::ext
{

using ModuleView = zub::View<zub::Index<Module>, ps::Repository<ExtFamilyTag>>;
using ModuleProgramView = zub::View<zub::Index<ModuleProgram>, ps::Repository<ExtFamilyTag>>;

/// The program form: "(:program", the entry module's name, the form of each
/// of its modules in order, then ")" without a newline.
void print_program(std::ostream& out, const ps::Repository<ExtFamilyTag>& repository, zub::Index<ModuleProgram> program);

/// The module form: "(:module", its symbol, declarations, entry and memory
/// states, features and non-empty rule groups, then ")" without a newline.
void print_module(std::ostream& out, const ps::Repository<ExtFamilyTag>& repository, zub::Index<Module> module);

/// The name of the module's symbol.
std::string_view get_name(const ModuleView& module);

/// The sum of the complexities of the module's features.
std::uint64_t syntactic_complexity(const ps::Repository<ExtFamilyTag>& repository, zub::Index<Module> module);

/// The sum of the complexities of the program's modules, a module listed
/// twice counting twice.
std::uint64_t syntactic_complexity(const ps::Repository<ExtFamilyTag>& repository, zub::Index<ModuleProgram> program);

/// The forms printed into a fresh stream, as the views' texts.
std::string text_of(const ps::Repository<ExtFamilyTag>& repository, zub::Index<Module> module);
std::string text_of(const ps::Repository<ExtFamilyTag>& repository, zub::Index<ModuleProgram> program);

/// A view written to a stream writes its form at the stream's level.
std::ostream& operator<<(std::ostream& out, const ModuleView& module);
std::ostream& operator<<(std::ostream& out, const ModuleProgramView& program);

}
