#include "kr/ps/ext/factory.hpp"

#include "kr/ps/errors.hpp"
#include "kr/ps/ext/module.hpp"
#include "kr/ps/repository.hpp"

namespace talvo::kr::ps::ext::dl
{

ModuleView ModuleFactory::create_empty(PolicyRepository& repository)
{
    zub::Data<ModuleSymbol> symbol;
    symbol.name = zub::String("empty");
    zub::Data<MemoryState> state;
    state.name = zub::String("m0");
    zub::Data<Module> module;
    module.symbol = repository.get_or_create(symbol).first;
    module.entry_memory_state = repository.get_or_create(state).first;
    module.memory_states = { module.entry_memory_state };
    return ModuleView(repository, repository.get_or_create(module).first);
}

ModuleView ModuleFactory::create(ModuleSpecification specification, DomainView domain, PolicyRepository& repository)
{
    switch (specification)
    {
        case ModuleSpecification::ON_VASHE_ET_AL_ICAPS2024:
            return create_on_vashe_et_al_icaps2024(domain, repository);
        case ModuleSpecification::ON_TABLE_VASHE_ET_AL_ICAPS2024:
            return create_on_table_vashe_et_al_icaps2024(domain, repository);
        case ModuleSpecification::TOWER_VASHE_ET_AL_ICAPS2024:
            return create_tower_vashe_et_al_icaps2024(domain, repository);
        case ModuleSpecification::BLOCKS_VASHE_ET_AL_ICAPS2024:
            return create_blocks_vashe_et_al_icaps2024(domain, repository);
    }
    throw_unknown_module_specification();
}

std::vector<ModuleView> ModuleFactory::create_vashe_et_al_icaps2024_modules(DomainView domain, PolicyRepository& repository)
{
    return parse_modules(create_vashe_et_al_icaps2024_descriptions(), domain, repository);
}

ModuleProgramView ModuleFactory::create_vashe_et_al_icaps2024_program(DomainView domain, PolicyRepository& repository)
{
    return parse_module_program(create_vashe_et_al_icaps2024_program_description(), domain, repository);
}

ModuleView ModuleFactory::create_on_vashe_et_al_icaps2024(DomainView domain, PolicyRepository& repository)
{
    return parse_module(create_on_vashe_et_al_icaps2024_description(), domain, repository);
}

ModuleView ModuleFactory::create_on_table_vashe_et_al_icaps2024(DomainView domain, PolicyRepository& repository)
{
    return parse_module(create_on_table_vashe_et_al_icaps2024_description(), domain, repository);
}

ModuleView ModuleFactory::create_tower_vashe_et_al_icaps2024(DomainView domain, PolicyRepository& repository)
{
    return parse_module(create_tower_vashe_et_al_icaps2024_description(), domain, repository);
}

ModuleView ModuleFactory::create_blocks_vashe_et_al_icaps2024(DomainView domain, PolicyRepository& repository)
{
    return parse_module(create_blocks_vashe_et_al_icaps2024_description(), domain, repository);
}

}
