#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvo::kr::ps::ext::dl
{

/// The reference modules that the kr library makes.
enum class ModuleSpecification : std::int32_t
{
    ON_VASHE_ET_AL_ICAPS2024 = 0,
    ON_TABLE_VASHE_ET_AL_ICAPS2024 = 1,
    TOWER_VASHE_ET_AL_ICAPS2024 = 2,
    BLOCKS_VASHE_ET_AL_ICAPS2024 = 3,
};

/// Made by the kr library. The fixed descriptions of the empty module and of
/// the reference modules and program of the blocks world with an arm, in the
/// printed text form; `ModuleFactory` hands them out and parses them.
struct ModuleDescriptions
{
    static std::string create_empty_description();
    static std::string create_description(ModuleSpecification specification);
    static std::vector<std::string> create_vashe_et_al_icaps2024_descriptions();
    static std::string create_vashe_et_al_icaps2024_program_description();

    static std::string create_on_vashe_et_al_icaps2024_description();
    static std::string create_on_table_vashe_et_al_icaps2024_description();
    static std::string create_tower_vashe_et_al_icaps2024_description();
    static std::string create_blocks_vashe_et_al_icaps2024_description();
};

}
