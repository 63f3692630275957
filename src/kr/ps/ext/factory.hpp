#pragma once

#include "kr/ps/ext/parse.hpp"
#include "kr/ps/ext/references.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace talvo::kr::ps::ext::dl
{

/// Made by the kr library. Makes the empty module and the reference modules
/// and program of the blocks world with an arm: each is parsed from a fixed
/// description in the printed text form, so that printing one made in a
/// fresh repository gives its description back. The descriptions touch no
/// repository and no domain; a domain without one of a module's predicates or
/// actions makes its creator throw `UndefinedSymbolError`. The descriptions
/// come from `ModuleDescriptions`.
struct ModuleFactory : ModuleDescriptions
{
    static ModuleView create_empty(PolicyRepository& repository);
    static ModuleView create(ModuleSpecification specification, DomainView domain, PolicyRepository& repository);
    static std::vector<ModuleView> create_vashe_et_al_icaps2024_modules(DomainView domain, PolicyRepository& repository);
    static ModuleProgramView create_vashe_et_al_icaps2024_program(DomainView domain, PolicyRepository& repository);

    static ModuleView create_on_vashe_et_al_icaps2024(DomainView domain, PolicyRepository& repository);
    static ModuleView create_on_table_vashe_et_al_icaps2024(DomainView domain, PolicyRepository& repository);
    static ModuleView create_tower_vashe_et_al_icaps2024(DomainView domain, PolicyRepository& repository);
    static ModuleView create_blocks_vashe_et_al_icaps2024(DomainView domain, PolicyRepository& repository);
};

}
