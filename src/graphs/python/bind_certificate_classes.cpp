/*
 * Registers the Python classes for certificates and signatures. Two templates do the work, one per
 * kind of class, and both finish with `bind_value_protocol`, so each class gets text, comparisons
 * and a hash over the whole C++ value. `bind_certificate_classes` then picks the concrete types
 * and their Python names.
 */
#include "foundation/hash.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/comparisons.hpp"
#include "foundation/python/text.hpp"
#include "graphs/certificates/color_refinement_certificate.hpp"
#include "graphs/certificates/signature.hpp"
#include "graphs/certificates/weisfeiler_leman_certificate.hpp"
#include "graphs/python/bindings.hpp"
#include "graphs/python/py_object_property.hpp"

#include <nanobind/stl/array.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/vector.h>

#include <cstddef>
#include <cstdint>

namespace talvo::python
{

namespace
{
// Python requires objects that compare equal to hash equal, so `zub::Hash<T>` must agree with the
// equality bound for T.
template<typename T>
std::uint64_t hash_of(const T& value)
{
    return zub::Hash<T> {}(value);
}

/// Text form, comparisons, then the hash: the comparisons leave the class
/// unhashable, so its `__hash__` is defined after them.
template<typename T>
void bind_value_protocol(nb::class_<T>& cls)
{
    zub::python::bind_text(cls);
    zub::python::bind_comparisons(cls);
    // The result is an unsigned 64-bit integer; Python's `hash()` reduces values too large for its
    // signed hash type, so it can differ from a direct `__hash__()` call.
    cls.def("__hash__", &hash_of<T>);
}

template<std::size_t K>
void bind_signature(nb::module_& m, const char* name)
{
    using Signature = graphs::weisfeiler_leman::Signature<K>;
    nb::class_<Signature> cls(m, name);
    cls.def(nb::init<>());
    zub::python::bind_member_property(cls, "color", &Signature::color);
    zub::python::bind_member_property(cls, "neighbor_colors", &Signature::neighbor_colors);
    bind_value_protocol(cls);
}

template<typename Certificate>
void bind_certificate(nb::module_& m, const char* name)
{
    nb::class_<Certificate> cls(m, name);
    cls.def(nb::init<>());
    cls.def("get_round_summaries", &Certificate::get_round_summaries);
    cls.def("get_colors", &Certificate::get_colors);
    bind_value_protocol(cls);
}
}

void bind_certificate_classes(nb::module_& m)
{
    bind_signature<2>(m, "WeisfeilerLeman2Signature");
    bind_signature<3>(m, "WeisfeilerLeman3Signature");
    // Only this certificate is parameterised by the property type; the other two depend on K
    // alone, so one class serves every graph type with that K.
    bind_certificate<graphs::color_refinement::Certificate<graphs::PyObjectProperty>>(m, "ColorRefinementCertificate");
    bind_certificate<graphs::weisfeiler_leman::Certificate<2>>(m, "WeisfeilerLeman2Certificate");
    bind_certificate<graphs::weisfeiler_leman::Certificate<3>>(m, "WeisfeilerLeman3Certificate");
}

}
