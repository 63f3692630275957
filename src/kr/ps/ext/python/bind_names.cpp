/*
 * Registers the Python classes of two kinds of name record, memory states and module symbols,
 * through one shared template, so that both get the same set. The classes go into the module `m`,
 * while the `get_or_create` overload goes onto the repository class, which the caller must have
 * made before either function runs.
 */
#include "foundation/python/class_triple.hpp"
#include "foundation/python/string_caster.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/python/repository_binder.hpp"
#include "kr/ps/view_text.hpp"

namespace talvo::python
{

namespace
{
/// "<name>Index", "<name>Data" (`name`), "<name>" (`get_name`, the name as
/// its text) and the overload of `get_or_create`, for the name records of T.
template<typename T>
void bind_name_family(nb::module_& m, ExtPolicyRepositoryClass& repository, const std::string& name)
{
    using R = kr::ps::Repository<kr::ExtFamilyTag>;
    // One field description serves the data class and the view class, so `name` is declared once
    // for both.
    const auto name_field = zub::python::field("name", &zub::Data<T>::name);
    zub::python::bind_index<T>(m, name + "Index");
    zub::python::bind_data<T>(m, name + "Data", name_field);
    zub::python::bind_view<T, R>(m, name, name_field);
    kr::ps::python::bind_get_or_create<T>(repository);
}
}

void bind_ext_memory_states(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    bind_name_family<kr::ps::ext::MemoryState>(m, repository, "MemoryState");
}

void bind_ext_module_symbols(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    bind_name_family<kr::ps::ext::ModuleSymbol>(m, repository, "ModuleSymbol");
}

}
