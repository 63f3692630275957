#pragma once

// The text form of the description-logic constructors: "(" keyword, then one
// blank and the text of each argument, then ")". A kind's arguments are its
// record's content fields in declaration order, each rendered by
// `FieldText`; children print as their own text, "<invalid>" for a category
// record or concept-or-role argument that holds nothing. Texts are rebuilt
// from the records on every call, into one buffer: a child's text is
// appended (`append_text`, found by argument-dependent lookup) straight into
// its parent's, so that a level of nesting takes little stack and no copy.
// A walk checks the room left on the thread's stack at each level, with the
// room that its outermost call makes (a child's `append_text` takes it as
// its last argument). Families add kinds through `KindTraits` and field
// types through `FieldText`, never a printer of their own.

#include "foundation/formalism/object.hpp"
#include "foundation/index.hpp"
#include "foundation/stack_room.hpp"
#include "kr/dl/concept_or_role.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/constructors.hpp"
#include "kr/dl/non_terminal.hpp"
#include "kr/name_text.hpp"
#include "qel/formalism/repository.hpp"

#include <fmt/format.h>

#include <concepts>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace talvo::kr::dl
{

/// An argument that stands for one argument per element (object lists); an
/// empty one adds nothing, not even the blank.
template<typename T>
concept SpreadArgument = requires(const T& argument) { argument.for_each([](const auto&) {}); };

namespace detail
{
/// An argument whose text `append_text(text, argument)` appends (children:
/// the views of constructors and of what a grammar's child names).
template<typename Argument>
concept AppendsText = requires(std::string& text, const Argument& argument) { append_text(text, argument); };

/// A child whose `append_text(text, argument, room)` walks on within the
/// walk of `room`; the others (a grammar's non-terminal) walk nothing.
template<typename Argument>
concept AppendsTextWithin = requires(std::string& text, const Argument& argument, const zub::StackRoom& room) { append_text(text, argument, room); };

/// Appends the text of a child, within the walk of `room` where it walks on.
template<AppendsText Argument>
void append_child_text(std::string& text, const Argument& argument, const zub::StackRoom& room)
{
    if constexpr (AppendsTextWithin<Argument>)
    {
        append_text(text, argument, room);
    }
    else
    {
        append_text(text, argument);
    }
}

template<typename Argument>
void append_sexpr_argument(std::string& text, const Argument& argument, const zub::StackRoom& room)
{
    if constexpr (SpreadArgument<Argument>)
    {
        argument.for_each([&](const auto& element) { append_sexpr_argument(text, element, room); });
    }
    else if constexpr (AppendsText<Argument>)
    {
        text += ' ';
        append_child_text(text, argument, room);
    }
    else
    {
        text += ' ';
        fmt::format_to(std::back_inserter(text), "{}", argument);
    }
}

/// `append_sexpr_body` within the walk of `room`.
template<typename... Arguments>
void append_sexpr_body(std::string& text, const zub::StackRoom& room, std::string_view keyword, const Arguments&... arguments)
{
    text += keyword;
    (append_sexpr_argument(text, arguments, room), ...);
}
}

/// Appends the body of a kind's text, without parentheses: the keyword, then
/// " " + the text of each argument (fmt "{}" of those that append none of
/// their own). Without arguments there is no blank.
template<typename... Arguments>
void append_sexpr_body(std::string& text, std::string_view keyword, const Arguments&... arguments)
{
    detail::append_sexpr_body(text, zub::StackRoom(), keyword, arguments...);
}

/// The body of `append_sexpr_body` as a text of its own.
template<typename... Arguments>
std::string format_sexpr_body(std::string_view keyword, const Arguments&... arguments)
{
    std::string text;
    append_sexpr_body(text, keyword, arguments...);
    return text;
}

/// The text builder of every kind of every family: "(" + the body of
/// `append_sexpr_body` + ")".
template<typename... Arguments>
std::string format_sexpr(std::string_view keyword, const Arguments&... arguments)
{
    std::string text = "(";
    append_sexpr_body(text, keyword, arguments...);
    text += ')';
    return text;
}

/// The stored name of a planning symbol, found from the repository's
/// formalism layer outwards.
template<typename S, typename F>
std::string_view symbol_name(const BasicConstructorRepository<F>& repository, zub::Index<S> index)
{
    return qel::formalism::Repository::lookup<S>(repository.get_formalism_repository().get(), index.value).name.view();
}

/// The objects of a list, each one argument: its quoted name.
template<typename F>
struct ObjectNames
{
    const BasicConstructorRepository<F>* repository;
    const ObjectList* objects;

    template<typename Callback>
    void for_each(Callback&& callback) const
    {
        for (const auto object : *objects)
        {
            callback(QuotedName { symbol_name(*repository, object) });
        }
    }
};

/// How a field of a record of family F reads as one argument of its text:
/// `argument(repository, field)` returns a value that fmt formats with "{}"
/// (or a spread argument). Counts print in decimal, truth values as "true" or
/// "false".
template<typename Field, typename F>
struct FieldText
{
    static_assert(std::is_same_v<Field, std::uint32_t> || std::is_same_v<Field, bool>, "no text for this field type");

    static auto argument(const BasicConstructorRepository<F>&, Field value)
    {
        if constexpr (std::is_same_v<Field, bool>)
        {
            return std::string_view(value ? "true" : "false");
        }
        else
        {
            return value;
        }
    }
};

/// A child: the text of the record it names in the same repository (the
/// category handle of a constructor, a grammar's handle or non-terminal).
template<typename T, typename F>
struct FieldText<zub::Index<T>, F>
{
    static auto argument(const BasicConstructorRepository<F>& repository, zub::Index<T> record) { return view_of(repository, record); }
};

/// What a declaration type is (the Ext registers and arguments).
template<typename D>
struct DeclarationTraits;

/// A declaration: its name as one name token, so that any name reads back.
/// A missing record throws `std::out_of_range` "Symbol index not found in
/// local repository.".
template<typename D, typename F>
    requires requires { typename DeclarationTraits<D>::Identifier; }
struct FieldText<zub::Index<D>, F>
{
    static auto argument(const BasicConstructorRepository<F>& repository, zub::Index<D> declaration)
    {
        return NameToken { view_of(repository, declaration).get_data().name.view() };
    }
};

template<typename F>
struct FieldText<ConceptOrRole<F>, F>
{
    static auto argument(const BasicConstructorRepository<F>& repository, const ConceptOrRole<F>& child) { return ConceptOrRoleView<F>(repository, child); }
};

template<typename S, typename F>
struct FieldText<zub::Index<qel::formalism::Predicate<S>>, F>
{
    static auto argument(const BasicConstructorRepository<F>& repository, zub::Index<qel::formalism::Predicate<S>> predicate)
    {
        return QuotedName { symbol_name(repository, predicate) };
    }
};

template<typename F>
struct FieldText<ObjectIndex, F>
{
    static auto argument(const BasicConstructorRepository<F>& repository, ObjectIndex object) { return QuotedName { symbol_name(repository, object) }; }
};

template<typename F>
struct FieldText<ObjectList, F>
{
    static auto argument(const BasicConstructorRepository<F>& repository, const ObjectList& objects) { return ObjectNames<F> { &repository, &objects }; }
};

/// The objects of a list as one argument, for the grammar families: their
/// quoted names joined by single blanks, empty for an empty list (whose
/// blank then stays: "(c_one_of )").
template<typename F>
std::string joined_object_names(const BasicConstructorRepository<F>& repository, const ObjectList& objects)
{
    std::string text;
    ObjectNames<F> { &repository, &objects }.for_each([&text](const QuotedName& name)
                                                      { fmt::format_to(std::back_inserter(text), "{}{}", text.empty() ? "" : " ", name); });
    return text;
}

/// The fields of a record that its text shows, in order: every content field,
/// but the polarity where the kind hides it.
template<typename K>
auto printed_fields(const zub::Data<K>& record)
{
    if constexpr (hides_polarity_v<K>)
    {
        return std::tie(record.predicate);
    }
    else
    {
        return record.identifying_members();
    }
}

/// Appends the text of a kind view without its parentheses. A kind without
/// fields is its keyword alone, read without the record unless
/// `text_reads_empty_record_v` says otherwise; any other reads the record
/// through the view's repository (`std::out_of_range` "Symbol index not found
/// in local repository." when the index has none) and renders its fields.
/// Where the thread's stack has too little room left for one more level of
/// children, throws `zub::StackExhausted`. A throw leaves part of the text in
/// `text`. `room`: that of the walk under way, made on this thread; a call
/// without one begins a walk, as in every `append_text` below that takes one.
template<ConstructorKind K, typename F>
void append_kind_text(std::string& text, const ConstructorView<K, F>& view, const zub::StackRoom& room = zub::StackRoom())
{
    zub::require_stack_room(room);
    constexpr auto keyword = keyword_v<K>;
    using Fields = decltype(std::declval<const zub::Data<K>&>().identifying_members());
    if constexpr (std::tuple_size_v<Fields> == 0)
    {
        if constexpr (text_reads_empty_record_v<K>)
        {
            static_cast<void>(view.get_data());
        }
        text += keyword;
    }
    else
    {
        const auto& repository = view.get_repository();
        std::apply([&](const auto&... fields)
                   { detail::append_sexpr_body(text, room, keyword, FieldText<std::remove_cvref_t<decltype(fields)>, F>::argument(repository, fields)...); },
                   printed_fields(view.get_data()));
    }
}

/// The text of a kind view without its parentheses, as `append_kind_text`
/// writes it.
template<ConstructorKind K, typename F>
std::string kind_text(const ConstructorView<K, F>& view)
{
    std::string text;
    append_kind_text(text, view);
    return text;
}

/// Appends the text of a kind view: "(" + its kind text + ")".
template<ConstructorKind K, typename F>
void append_text(std::string& text, const ConstructorView<K, F>& view, const zub::StackRoom& room = zub::StackRoom())
{
    text += '(';
    append_kind_text(text, view, room);
    text += ')';
}

/// The text of a kind view: "(" + its kind text + ")".
template<ConstructorKind K, typename F>
std::string to_string(const ConstructorView<K, F>& view)
{
    std::string text;
    append_text(text, view);
    return text;
}

/// Appends the text of a category handle: "<invalid>" when its record holds
/// no kind, else the text of the kind record it names. A missing record
/// throws as the kind look-up does.
template<typename F, typename C>
void append_text(std::string& text, const ConstructorView<Constructor<F, C>, F>& view, const zub::StackRoom& room = zub::StackRoom())
{
    const auto& variant = view.get_data().variant;
    if (!variant.has_value())
    {
        text += "<invalid>";
        return;
    }
    variant.apply([&](const auto& kind) { append_text(text, view_of(view.get_repository(), kind), room); });
}

/// The text of a category handle, as `append_text` writes it.
template<typename F, typename C>
std::string to_string(const ConstructorView<Constructor<F, C>, F>& view)
{
    std::string text;
    append_text(text, view);
    return text;
}

/// Appends the kind text of the kind record that `kind` (a category record's
/// variant) names in `repository`, as the kind's view gives it;
/// `std::runtime_error` "variant::apply: no value" when it names none.
template<typename F, typename C>
void append_kind_text(std::string& text, const BasicConstructorRepository<F>& repository, const KindVariant<F, C>& kind, const zub::StackRoom& room = zub::StackRoom())
{
    kind.apply([&](const auto index) { append_kind_text(text, view_of(repository, index), room); });
}

/// The kind text of the kind record that `kind` names, as `append_kind_text`
/// writes it.
template<typename F, typename C>
std::string kind_text(const BasicConstructorRepository<F>& repository, const KindVariant<F, C>& kind)
{
    std::string text;
    append_kind_text<F, C>(text, repository, kind);
    return text;
}

/// The kind text of the kind record that a category handle names, without
/// parentheses; `std::runtime_error` "variant::apply: no value" when it names
/// none.
template<typename F, typename C>
std::string kind_text(const ConstructorView<Constructor<F, C>, F>& view)
{
    return kind_text<F, C>(view.get_repository(), view.get_data().variant);
}

/// Appends the text of a grammar's non-terminal: its name, byte for byte,
/// without quotes.
template<typename T, typename F>
    requires std::derived_from<zub::Data<T>, NonTerminalData<T>>
void append_text(std::string& text, const ConstructorView<T, F>& view)
{
    text += view.get_data().name.view();
}

/// The text of a grammar's non-terminal, as `append_text` writes it.
template<typename T, typename F>
    requires std::derived_from<zub::Data<T>, NonTerminalData<T>>
std::string to_string(const ConstructorView<T, F>& view)
{
    return std::string(view.get_data().name.view());
}

/// Appends the text of a concept-or-role argument: "<invalid>" when it holds
/// nothing, else the text of the concept or role it names.
template<typename F>
void append_text(std::string& text, const ConceptOrRoleView<F>& view, const zub::StackRoom& room = zub::StackRoom())
{
    const auto& value = view.get_value();
    if (!value.has_value())
    {
        text += "<invalid>";
        return;
    }
    value.apply([&](const auto& handle) { detail::append_child_text(text, view_of(view.get_repository(), handle), room); });
}

/// The text of a concept-or-role argument, as `append_text` writes it.
template<typename F>
std::string to_string(const ConceptOrRoleView<F>& view)
{
    std::string text;
    append_text(text, view);
    return text;
}

}

/// Constructor views (kinds and category handles) format as their text and
/// accept a string's format specification ("{:>40}" pads the whole text).
template<typename T, typename F>
struct fmt::formatter<talvo::kr::dl::ConstructorView<T, F>> : fmt::formatter<std::string_view>
{
    auto format(const talvo::kr::dl::ConstructorView<T, F>& view, format_context& context) const
    {
        return fmt::formatter<std::string_view>::format(to_string(view), context);
    }
};

template<typename F>
struct fmt::formatter<talvo::kr::dl::ConceptOrRoleView<F>> : fmt::formatter<std::string_view>
{
    auto format(const talvo::kr::dl::ConceptOrRoleView<F>& view, format_context& context) const
    {
        return fmt::formatter<std::string_view>::format(to_string(view), context);
    }
};

/// Explicit instantiation of the kind texts of family `Family`'s category
/// handles (and with them of its kinds' texts), at global scope: a definition
/// in the family's text_form.cpp, a declaration (`Extern`: `extern`) in the
/// header that completes the family's text form, so that no other unit
/// compiles them again.
#define TALVO_KR_DL_KIND_TEXTS(Extern, Family) TALVO_KR_DL_FOR_EACH_CATEGORY(TALVO_KR_DL_CATEGORY_KIND_TEXT, Extern, Family)
#define TALVO_KR_DL_CATEGORY_KIND_TEXT(Extern, Family, C)                                                                                          \
    Extern template std::string talvo::kr::dl::kind_text(const talvo::kr::dl::ConstructorView<talvo::kr::dl::Constructor<Family, talvo::kr::dl::C>, Family>&); \
    Extern template std::string talvo::kr::dl::kind_text<Family, talvo::kr::dl::C>(const talvo::kr::dl::BasicConstructorRepository<Family>&,                  \
                                                                                  const talvo::kr::dl::KindVariant<Family, talvo::kr::dl::C>&);                \
    Extern template void talvo::kr::dl::append_kind_text<Family, talvo::kr::dl::C>(std::string&, const talvo::kr::dl::BasicConstructorRepository<Family>&,    \
                                                                                  const talvo::kr::dl::KindVariant<Family, talvo::kr::dl::C>&,                 \
                                                                                  const zub::StackRoom&);

/// The same for the texts of the category handles and concept-or-role
/// arguments of a family that prints them as `to_string` above does.
#define TALVO_KR_DL_TEXT_FORMS(Extern, Family)                                                                                                     \
    TALVO_KR_DL_KIND_TEXTS(Extern, Family)                                                                                                         \
    TALVO_KR_DL_FOR_EACH_CATEGORY(TALVO_KR_DL_CATEGORY_TEXT, Extern, Family)                                                                       \
    Extern template std::string talvo::kr::dl::to_string(const talvo::kr::dl::ConceptOrRoleView<Family>&);                                        \
    Extern template void talvo::kr::dl::append_text(std::string&, const talvo::kr::dl::ConceptOrRoleView<Family>&, const zub::StackRoom&);
#define TALVO_KR_DL_CATEGORY_TEXT(Extern, Family, C)                                                                                               \
    Extern template std::string talvo::kr::dl::to_string(const talvo::kr::dl::ConstructorView<talvo::kr::dl::Constructor<Family, talvo::kr::dl::C>, Family>&); \
    Extern template void talvo::kr::dl::append_text(std::string&, const talvo::kr::dl::ConstructorView<talvo::kr::dl::Constructor<Family, talvo::kr::dl::C>, Family>&, \
                                                    const zub::StackRoom&);

TALVO_KR_DL_TEXT_FORMS(extern, talvo::kr::BaseFamilyTag)
TALVO_KR_DL_TEXT_FORMS(extern, talvo::kr::ExtFamilyTag)
TALVO_KR_DL_TEXT_FORMS(extern, talvo::kr::UnsFamilyTag)
