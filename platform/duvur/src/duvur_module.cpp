#include <nanobind/nanobind.h>

// The planning library's classes are registered here with the shared runtime.
NB_MODULE(_duvur, m) {}
