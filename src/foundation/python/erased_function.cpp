/*
 * Turns an ErasedFunction description into a function object of the binding runtime and supplies
 * the helpers that its entries call. Both def_erased and make_erased_accessor go through
 * make_function, which checks the description, renders its types as signature text, fills one
 * record and hands that to the runtime. On a call, the runtime passes the captured descriptor and
 * the Python arguments to the entry. The entry then derives flags for each argument, unwraps
 * instances with erased_instance and wraps a result with erased_put or none_result.
 */
#include "foundation/python/erased_function.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace zub::python
{

namespace
{
/// What a function object keeps in the runtime's capture space: the shared
/// descriptor and the entry.
struct Capture
{
    // Shared ownership keeps the descriptor alive as long as any function object made with it.
    std::shared_ptr<const void> data;
    ErasedEntry entry;
};
// make_function constructs a Capture in place inside this fixed space, so a member that no longer
// fits must stop the build instead of overwriting the fields behind it.
static_assert(sizeof(Capture) <= sizeof(nb::detail::func_data_init_base::capture));

PyObject* call_capture(void* capture, PyObject** args, std::uint32_t call_flags, nb::detail::cleanup_list* cleanup)
{
    const auto* held = static_cast<const Capture*>(capture);
    return held->entry(held->data.get(), args, call_flags, cleanup);
}

// Only the destructor runs, which gives up this function's share of the descriptor; the storage
// belongs to the runtime.
void free_capture(void* capture) { static_cast<Capture*>(capture)->~Capture(); }

/// Parameters a function may have besides self.
constexpr std::size_t max_parameters = 8;

/// The signature of `function` as the binding runtime renders it from the
/// description when no parameter takes None ("def name(self, arg: int, /) ->
/// None"), for functions that let None reach their entry all the same.
std::string written_signature(const char* name, const ErasedFunction& function)
{
    // The text is spelled without a class_name, so a bound class would read "object", and defaults
    // would not show at all; both are refused here.
    const auto names_no_class = [](const ErasedType& type) { return type.types.empty(); };
    if (!function.defaults.empty() || !std::all_of(function.parameters.begin(), function.parameters.end(), names_no_class) || !names_no_class(function.result))
        throw std::logic_error("A function that refuses None itself has no defaults and names no bound class.");
    std::string text = "def ";
    text += name ? name : "";
    text += '(';
    if (function.kind != ErasedKind::static_function)
        text += "self";
    // Stays true only while no parameter has a name; a single named one drops the closing "/". Two
    // unnamed int parameters of a method f without result give "def f(self, arg0: int, arg1: int,
    // /) -> None".
    bool positional_only = true;
    for (std::size_t i = 0; i < function.parameters.size(); ++i)
    {
        if (text.back() != '(')
            text += ", ";
        const char* parameter_name = function.names.empty() ? nullptr : function.names[i];
        positional_only = positional_only && parameter_name == nullptr;
        if (parameter_name)
            text += parameter_name;
        else
            text += function.parameters.size() > 1 ? "arg" + std::to_string(i) : std::string("arg");
        text += ": ";
        text += spelled(function.parameters[i], true, nullptr);
    }
    if (positional_only)
        text += ", /";
    text += ") -> ";
    text += spelled(function.result, false, nullptr);
    return text;
}

PyObject* make_function(nb::handle scope, const char* name, const ErasedFunction& function, bool return_reference)
{
    using nb::detail::func_flags;
    const bool method = function.kind != ErasedKind::static_function;
    // These checks come before any write to the record, because its argument array has room for
    // max_parameters entries and is indexed below by the position in names.
    if (function.parameters.size() > max_parameters || (!function.names.empty() && function.names.size() != function.parameters.size())
        || (!function.defaults.empty() && function.defaults.size() != function.names.size()))
        throw std::logic_error("An erased function takes at most eight parameters, named all or none, with a default for each named one or none.");

    // A method with one int parameter and no result becomes "({%}, {int}) -> None" with the types
    // { self, null }. Types must be appended in the order in which their "%" appear: self,
    // parameters, result.
    std::string descr = "(";
    std::vector<const std::type_info*> types;
    if (method)
    {
        descr += "{%}";
        types.push_back(function.self);
    }
    for (const auto& parameter : function.parameters)
    {
        if (descr.size() > 1)
            descr += ", ";
        descr.append("{").append(parameter.text).append("}");
        types.insert(types.end(), parameter.types.begin(), parameter.types.end());
    }
    descr.append(") -> ").append(function.result.text);
    types.insert(types.end(), function.result.types.begin(), function.result.types.end());
    // The list carries no length, so a null entry marks its end.
    types.push_back(nullptr);

    nb::detail::func_data_init<max_parameters> record {};
    // Nothing in this function destroys the Capture; the has_free flag makes the runtime call
    // free_capture for it.
    new (record.capture) Capture { function.data, function.entry };
    record.free_capture = &free_capture;
    record.impl = &call_capture;
    // The record only points into descr and types, so both must be complete by now and outlive the
    // nb_func_new call. The same holds for signature, which is why it is declared outside its
    // branch.
    record.descr = descr.c_str();
    record.descr_types = types.data();
    record.flags = NB_ABI_MINOR_TAG | (std::uint32_t) func_flags::has_free;
    if (method)
        record.flags |= (std::uint32_t) func_flags::is_method;
    if (function.kind == ErasedKind::operator_method)
        record.flags |= (std::uint32_t) func_flags::is_operator;
    if (function.keeps_alive)
        record.flags |= (std::uint32_t) func_flags::can_mutate_args;
    if (return_reference)
        record.flags |= (std::uint32_t) func_flags::return_ref;
    if (name)
    {
        record.name = name;
        record.scope = scope.ptr();
        record.flags |= (std::uint32_t) func_flags::has_name | (std::uint32_t) func_flags::has_scope;
    }
    // The runtime takes the name from a signature of its own.
    std::string signature;
    if (function.refuses_none)
    {
        // Has to come after the name branch, which would otherwise overwrite record.name with the
        // bare name.
        signature = written_signature(name, function);
        record.name = signature.c_str();
        record.flags |= (std::uint32_t) func_flags::has_signature;
    }
    if (function.doc)
    {
        record.doc = function.doc;
        record.flags |= (std::uint32_t) func_flags::has_doc;
    }
    // Self counts here but has no entry in record.args: a method with two named parameters has
    // nargs 3 and fills args[0] and args[1].
    record.nargs = static_cast<std::uint16_t>(function.parameters.size() + (method ? 1 : 0));
    record.nargs_pos = record.nargs;
    if (!function.names.empty())
    {
        record.flags |= (std::uint32_t) func_flags::has_args;
        for (std::size_t i = 0; i < function.names.size(); ++i)
        {
            record.args[i] = nb::detail::arg_data_init { function.names[i], nullptr, nullptr, 0, 0 };
            if (function.accepts_none || function.refuses_none)
                record.args[i].flag = nb::detail::cast_flags::accepts_none;
            if (!function.defaults.empty() && function.defaults[i])
            {
                record.args[i].value = function.defaults[i].ptr();
                // Without this flag the runtime would reject the None it fills in itself when the
                // caller leaves the argument out.
                if (function.defaults[i].is_none())
                    record.args[i].flag = nb::detail::cast_flags::accepts_none;
            }
        }
    }
    return NB_CALL(nb_func_new)(NB_CTX, &record);
}

ErasedType named(const char* text) { return ErasedType { text, {} }; }
}

std::string spelled(const ErasedType& type, bool argument, std::string (*class_name)(const std::type_info& type))
{
    std::string text;
    std::size_t next_type = 0;
    const std::string_view source(type.text);
    for (std::size_t position = 0; position < source.size(); ++position)
    {
        const char c = source[position];
        if (c == '%')
        {
            // Each "%" uses up one type, even where "object" is written for it, so later ones stay
            // aligned.
            const std::type_info* bound = next_type < type.types.size() ? type.types[next_type++] : nullptr;
            text += bound && class_name ? class_name(*bound) : std::string("object");
        }
        else if (c == '@')
        {
            const std::size_t argument_end = source.find('@', position + 1);
            // The search must not go on from npos: npos + 1 wraps to 0 and would find the first
            // "@" again.
            const std::size_t result_end = argument_end == std::string_view::npos ? argument_end : source.find('@', argument_end + 1);
            if (result_end == std::string_view::npos)
                break;
            // For "@A@B@" the marks are at 0, 2 and 4: an argument reads "A", a result "B", and
            // the scan resumes after 4.
            text += argument ? source.substr(position + 1, argument_end - position - 1) : source.substr(argument_end + 1, result_end - argument_end - 1);
            position = result_end;
        }
        else
        {
            text += c;
        }
    }
    return text;
}

// The type pointers are copied, but the text is only pointed to and must outlive every copy of the
// result.
ErasedType erased_type(const char* text, const std::type_info* const* types, std::size_t count)
{
    return ErasedType { text, std::vector<const std::type_info*>(types, types + count) };
}

const ErasedType& none_type()
{
    static const ErasedType type = named("None");
    return type;
}

const ErasedType& bool_type()
{
    static const ErasedType type = named("bool");
    return type;
}

const ErasedType& int_type()
{
    static const ErasedType type = named("int");
    return type;
}

const ErasedType& str_type()
{
    static const ErasedType type = named("str");
    return type;
}

ErasedFunction erased_method(const std::type_info& self, ErasedEntry entry, std::shared_ptr<const void> data, const ErasedType& result)
{
    ErasedFunction function;
    function.entry = entry;
    function.data = std::move(data);
    function.self = &self;
    function.result = result;
    return function;
}

void def_erased(nb::handle scope, const char* name, const ErasedFunction& function) { make_function(scope, name, function, false); }

// A null name leaves the function unattached to scope, so the returned object owns the new
// reference.
nb::object make_erased_accessor(nb::handle scope, const ErasedFunction& function) { return nb::steal(make_function(scope, nullptr, function, true)); }

void install_property(nb::handle cls, const char* name, nb::handle getter, nb::handle setter)
{
    NB_CALL(property_install)(NB_CTX, cls.ptr(), name, getter.ptr(), setter.ptr(), false);
}

void* erased_instance(const std::type_info& type, PyObject* object, std::uint32_t flags, nb::detail::cleanup_list* cleanup) noexcept
{
    void* value = nullptr;
    if (!NB_CALL(nb_type_get)(NB_CTX_C(cleanup), &type, object, flags, cleanup, &value))
        return nullptr;
    return value;
}

// The construct flag is kept, so that an __init__ entry can reach a self whose C++ object does not
// exist yet.
std::uint32_t self_flags(std::uint32_t call_flags) noexcept
{
    return (call_flags & ~nb::detail::cast_flags::convert) | nb::detail::cast_flags::none_disallowed;
}

// The flags describe the whole call, so during an __init__ they would let another argument be an
// unconstructed instance too. The convert flag stays, leaving implicit conversion to the runtime's
// choice for this call.
std::uint32_t value_argument_flags(std::uint32_t call_flags) noexcept
{
    return call_flags & ~(nb::detail::cast_flags::construct | nb::detail::cast_flags::trusted);
}

std::uint32_t argument_flags(std::uint32_t call_flags) noexcept { return value_argument_flags(call_flags) | nb::detail::cast_flags::none_disallowed; }

// Without release the temporary would drop the reference that the caller is to receive.
PyObject* none_result() noexcept { return nb::none().release().ptr(); }

// With a reference_internal policy the runtime finds self through cleanup, so an entry must pass
// on the one from its own call.
PyObject* erased_put(const std::type_info& type, void* value, nb::rv_policy policy, nb::detail::cleanup_list* cleanup) noexcept
{
    return NB_CALL(nb_type_put)(NB_CTX_C(cleanup), &type, nullptr, value, policy, cleanup, nullptr);
}

}
