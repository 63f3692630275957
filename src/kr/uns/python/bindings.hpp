#pragma once

#include "kr/ps/repository.hpp"

#include <nanobind/nanobind.h>

// The composer of `kr.uns` and `kr.uns.dl`, and its steps, each given the
// module it fills and, where its data classes add `get_or_create` overloads
// to it, the class `Repository`.
namespace talvo::python
{
namespace nb = nanobind;

using UnsPolicyRepositoryClass = nb::class_<kr::ps::Repository<kr::UnsFamilyTag>>;

void define_kr_uns_module(nb::module_& m);

void bind_classifiers(nb::module_& m);
void bind_uns_features(nb::module_& m, UnsPolicyRepositoryClass& repository);
void bind_classifier_parsing(nb::module_& m);

}
