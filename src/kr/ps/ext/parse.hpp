#pragma once

#include "foundation/index.hpp"
#include "foundation/view.hpp"
#include "kr/ps/repository.hpp"
#include "qel/formalism/repository.hpp"

#include <string>
#include <vector>

namespace talvo::kr::ps::ext::dl
{

/// A planning domain inside the formalism layer that holds it.
using DomainView = zub::View<zub::Index<qel::formalism::planning::Domain>, qel::formalism::Repository>;

/// The Ext policy repository, and the views of modules and module programs
/// stored in one.
using PolicyRepository = ps::Repository<ExtFamilyTag>;
using ModuleView = zub::View<zub::Index<Module>, PolicyRepository>;
using ModuleProgramView = zub::View<zub::Index<ModuleProgram>, PolicyRepository>;

/// Made by the kr library. Reads the module `description` (the printed text
/// form of modules, layout-free) and interns its symbol, memory states,
/// features, conditions, effects, rules, rule variants and the module into
/// `repository`, its argument and register declarations and the features'
/// expressions into the constructor repository, predicate names resolving in
/// `domain`'s formalism layer and action names among `domain`'s actions.
/// Throws `std::invalid_argument` "The constructor repository was made for another
/// PlanningDomain object than the domain given: make both from one
/// PlanningDomain." when that layer is neither the constructor
/// repository's nor one of its parents, and the `SemanticError` classes for
/// malformed texts. Every name and category is checked before
/// anything is stored, so a failed parse interns nothing; records a
/// successful parse interns are ordinary deduplicated records, also when a
/// later parse fails.
ModuleView parse_module(const std::string& description, DomainView domain, PolicyRepository& repository);

/// Made by the kr library. The same for a module program: its modules in
/// text order, then the program. A call that cannot run in the program is
/// refused at its callee's name: `UndefinedSymbolError` when the callee is
/// none of the program's modules, `ArityMismatchError` when the call does not
/// pass, per category, as many features as the callee declares arguments
/// (the categories may interleave). `parse_module` and `parse_modules` read
/// calls of any module. A failed parse interns nothing. The three
/// parsers throw `std::runtime_error` "The repository is in use by a running
/// search, termination test or feature generation." before reading a text
/// while a search or termination test reads `repository`.
ModuleProgramView parse_module_program(const std::string& description, DomainView domain, PolicyRepository& repository);

/// Made by the kr library. The modules of `descriptions`, in order: every
/// text is read and checked before any is interned, so that the first failing
/// text throws with nothing interned.
std::vector<ModuleView> parse_modules(const std::vector<std::string>& descriptions, DomainView domain, PolicyRepository& repository);

}
