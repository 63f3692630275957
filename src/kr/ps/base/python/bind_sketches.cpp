/*
 * Binds the sketch as index, data and view classes, adds its overload to the repository's
 * get_or_create, and offers the syntactic complexity both as a method and as a module function.
 */
#include "kr/ps/base/python/bindings.hpp"
#include "kr/ps/python/rule_binder.hpp"

namespace talvo::python
{

namespace
{
using Repository = kr::ps::Repository<kr::BaseFamilyTag>;
using Sketch = kr::ps::base::Sketch;
using SketchView = kr::ps::PolicyView<Sketch, Repository>;

// Splits the view into its repository and index, the pair that sketch_complexity takes.
std::uint64_t complexity_of(const SketchView& sketch)
{
    return kr::ps::sketch_complexity(sketch.get_repository(), sketch.get_index());
}
}

/// `SketchIndex`, `SketchData` (the two feature lists and `rules`), `Sketch`
/// (the three list getters, `is_compatible_with`, `syntactic_complexity`,
/// then the text, the comparisons and the hash) and the overload of
/// `get_or_create`.
void bind_base_sketches(nb::module_& m, BasePolicyRepositoryClass& repository)
{
    // One list of names and members feeds both SketchData and Sketch, so a field added here
    // appears in both under the same name.
    const auto fields = std::make_tuple(zub::python::field("boolean_features", &zub::Data<Sketch>::boolean_features),
                                        zub::python::field("numerical_features", &zub::Data<Sketch>::numerical_features),
                                        zub::python::field("rules", &zub::Data<Sketch>::rules));
    zub::python::bind_index<Sketch>(m, "SketchIndex");
    std::apply([&](const auto&... field) { zub::python::bind_data<Sketch>(m, "SketchData", field...); }, fields);
    zub::python::bind_view_with<Sketch, Repository>(m,
                                                    "Sketch",
                                                    [&](nb::class_<SketchView>& cls)
                                                    {
                                                        // The comma fold runs from left to right, so the
                                                        // getters are added in the order of the tuple.
                                                        std::apply([&](const auto&... field) { (zub::python::bind_view_field(cls, field), ...); }, fields);
                                                        kr::ps::python::bind_compatibility<kr::BaseFamilyTag, Sketch>(cls);
                                                        zub::python::bind_method_of<SketchView>(cls, "syntactic_complexity", &complexity_of);
                                                    });
    kr::ps::python::bind_get_or_create<Sketch>(repository);
}

/// The module function `syntactic_complexity(sketch)`.
void bind_base_sketch_complexity(nb::module_& m)
{
    // The same function stands behind the method, so both give the same number.
    m.def("syntactic_complexity", &complexity_of, nb::arg("sketch"));
}

}
