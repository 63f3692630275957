// Reads what Python cannot see of a colour repository: the identity its
// factory gave it and the planning-symbol repository it keeps alive.
#include "datasets/color_repository.hpp"

#include <nanobind/nanobind.h>

#include <cstdint>

namespace nb = nanobind;
using talvo::datasets::ColorRepository;

NB_MODULE(_color_probe, m)
{
    m.def("identity", [](const ColorRepository& repository) { return repository.get_identity(); });
    m.def("symbols_identity", [](const ColorRepository& repository) { return repository.get_symbols()->get_index(); });
}
