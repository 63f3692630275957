#pragma once

#include <cstdint>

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

}
