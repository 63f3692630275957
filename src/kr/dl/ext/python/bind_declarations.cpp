#include "foundation/python/class_triple.hpp"
#include "foundation/python/index_class.hpp"
#include "foundation/python/string_caster.hpp"
#include "foundation/thread_exception_state.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/ext/declarations.hpp"
#include "kr/dl/ext/python/bindings.hpp"
#include "kr/dl/python/category_binder.hpp"
#include "kr/dl/text_form.hpp"

#include <string>
#include <string_view>

namespace talvo::python
{

namespace
{
using kr::ExtFamilyTag;
using kr::dl::Argument;
using kr::dl::ConceptTag;
using kr::dl::NumericalTag;
using kr::dl::Register;
using kr::dl::RoleTag;
using Repository = kr::dl::BasicConstructorRepository<ExtFamilyTag>;

/// "Argument" or "Register": the middle of a declaration's class names.
template<typename D>
inline constexpr std::string_view declaration_kind_name_v = "Argument";
template<typename C>
inline constexpr std::string_view declaration_kind_name_v<Register<C>> = "Register";

/// "ConceptArgument" + `suffix`.
template<typename D>
std::string class_name(std::string_view suffix)
{
    return kr::dl::python::category_class_name<typename kr::dl::DeclarationTraits<D>::category>(std::string(declaration_kind_name_v<D>) + std::string(suffix));
}

/// Interns `data` (an equal record gives its index and leaves `data` alone;
/// a new one writes its index into `data`) and gives its view.
template<typename D>
kr::dl::ConstructorView<D, ExtFamilyTag> get_or_create(Repository& repository, zub::Data<D>& data)
{
    return kr::dl::view_of(repository, repository.get_or_create(data).first);
}

/// The classes of the declaration types of the list, stage by stage: their
/// index classes, identifier classes, data classes and view classes, then one
/// `get_or_create(data)` overload each on the repository class.
template<typename... Ds>
void bind_declarations(nb::module_& m, nb::handle repository_class, zub::TypeList<Ds...>)
{
    using zub::python::field;
    (zub::python::bind_index<Ds>(m, class_name<Ds>("Index")), ...);
    (zub::python::bind_index_class<typename kr::dl::DeclarationTraits<Ds>::Identifier>(m, class_name<Ds>("Identifier")), ...);
    (zub::python::bind_data<Ds>(m, class_name<Ds>("Data"), field("name", &zub::Data<Ds>::name), field("identifier", &zub::Data<Ds>::identifier)), ...);
    (zub::python::bind_view<Ds, Repository>(m, class_name<Ds>(""), field("name", &zub::Data<Ds>::name), field("identifier", &zub::Data<Ds>::identifier)), ...);
    auto repository = nb::borrow<nb::class_<Repository>>(repository_class);
    (repository.def("get_or_create", &get_or_create<Ds>, nb::arg("data"), nb::keep_alive<0, 1>(), nb::call_guard<zub::ThreadExceptionState>()), ...);
}
}

// ConceptArgumentIndex to NumericalArgumentIndex, the identifier, data and
// view classes in the same order, then four `get_or_create` overloads.
void bind_ext_arguments(nb::module_& m, nb::handle repository_class)
{
    using kr::dl::BooleanTag;
    bind_declarations(m, repository_class, zub::TypeList<Argument<ConceptTag>, Argument<RoleTag>, Argument<BooleanTag>, Argument<NumericalTag>> {});
}

// ConceptRegisterIndex, RoleRegisterIndex, their identifier, data and view
// classes, then two `get_or_create` overloads.
void bind_ext_registers(nb::module_& m, nb::handle repository_class)
{
    bind_declarations(m, repository_class, zub::TypeList<Register<ConceptTag>, Register<RoleTag>> {});
}

// ConceptConstructorIndex to NumericalConstructorIndex.
void bind_ext_constructor_indices(nb::module_& m) { kr::dl::python::bind_category_indices<ExtFamilyTag>(m, "ConstructorIndex"); }

}
