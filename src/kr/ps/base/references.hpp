#pragma once

#include <cstdint>
#include <string>

namespace talvo::kr::ps::base::dl
{

/// The reference sketches that the kr library makes.
enum class SketchSpecification : std::int32_t
{
    GRIPPER_FEROLT_ET_AL_AAAI2021 = 0,
    BLOCKS3OPS_FEROLT_ET_AL_AAAI2021 = 1,
    SPANNER_FEROLT_ET_AL_AAAI2021 = 2,
    DELIVERY_FEROLT_ET_AL_AAAI2021 = 3,
};

/// Made by the kr library. The fixed descriptions of the empty sketch and
/// the reference sketches in the printed text form; `SketchFactory` hands
/// them out and parses them.
struct SketchDescriptions
{
    static std::string create_empty_description();
    static std::string create_description(SketchSpecification specification);

    static std::string create_gripper_ferolt_et_al_aaai2021_description();
    static std::string create_blocks3ops_ferolt_et_al_aaai2021_description();
    static std::string create_spanner_ferolt_et_al_aaai2021_description();
    static std::string create_delivery_ferolt_et_al_aaai2021_description();
};

}
