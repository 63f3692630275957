#pragma once

// The third-party and standard headers that nearly every binding unit
// parses, compiled once per extension target as its precompiled header: the
// binding runtime's, then those of the native units. Only headers that change
// with the toolchain belong here; a target adds the few project headers that
// most of its units spend their time on.

#include <nanobind/nanobind.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/shared_ptr.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

#include "foundation/precompiled.hpp"
