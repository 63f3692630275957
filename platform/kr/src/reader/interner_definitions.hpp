/*
 * Interns a read constructor depth first. `intern_category` picks the first kind of the category
 * that fits the keyword, argument count and predicate, `intern_kind` fills that kind's record
 * through the field readers, and those of child fields call `intern_category` again, so children
 * have their indices before the record that holds them. `check` takes the same path with
 * `m_dry_run` set: names resolve and errors throw, but nothing is stored and the indices come back
 * empty. It must run before `intern`, or an unknown name could be found after some children were
 * stored.
 */
#pragma once

// The definitions of the interner's templates, included by the translation
// unit of each family that instantiates them (interner_<family>.cpp), so that
// the families compile apart and nothing else compiles them again.

#include "foundation/formalism/object.hpp"
#include "foundation/type_list.hpp"
#include "reader/family_keywords.hpp"
#include "reader/interner.hpp"
#include "reader/reader.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace talvo::kr::dl
{

namespace interning
{

/// The arity a predicate needs in an atomic kind of category C.
template<typename C>
inline constexpr std::uint32_t predicate_arity_v = 0;
// A concept kind takes a predicate of one argument, a role kind one of two. Boolean and numerical
// kinds keep the 0 above, so they take only predicates without arguments.
template<>
inline constexpr std::uint32_t predicate_arity_v<ConceptTag> = 1;
template<>
inline constexpr std::uint32_t predicate_arity_v<RoleTag> = 2;

/// The predicate tag of a kind's `predicate` field; void for kinds without one.
template<typename Fields>
struct PredicateTagOf
{
    using type = void;
};
// Matches only when the predicate is the first field, which is also why `is_kind_of` looks at the
// first argument. The `&` is needed because `identifying_members` gives a tuple of references to
// the record's fields.
template<typename S, typename... Rest>
struct PredicateTagOf<std::tuple<zub::Index<qel::formalism::Predicate<S>>&, Rest...>>
{
    using type = S;
};

template<typename K>
using predicate_tag_t = typename PredicateTagOf<decltype(std::declval<zub::Data<K>&>().identifying_members())>::type;

/// Calls `f.template operator()<C>()` with the category tag C of `category`.
template<typename Function>
decltype(auto) with_category(reader::Category category, Function&& f)
{
    switch (category)
    {
        case reader::Category::Concept:
            return f.template operator()<ConceptTag>();
        case reader::Category::Role:
            return f.template operator()<RoleTag>();
        case reader::Category::Boolean:
            return f.template operator()<BooleanTag>();
        case reader::Category::Numerical:
            break;
    }
    // Numerical leaves the switch to get here, so that every path returns a value. All four calls
    // must have the same return type, as `decltype(auto)` allows only one.
    return f.template operator()<NumericalTag>();
}

/// Sets a flag for its lifetime, then gives it back the value it had, so
/// that a dry run inside another ends only itself.
class DryRun
{
public:
    // `m_previous` is set before the body changes the flag. For nested runs the outer saves false
    // and the inner true, so the inner's end leaves the flag true and the outer's makes it false
    // again.
    explicit DryRun(bool& flag) noexcept : m_flag(flag), m_previous(flag) { m_flag = true; }
    // Runs on exceptions too, so a failed check does not leave the interner in the state where
    // nothing is stored.
    ~DryRun() { m_flag = m_previous; }
    DryRun(const DryRun&) = delete;
    DryRun& operator=(const DryRun&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};
}

template<typename F, typename C>
struct FieldReader<zub::Index<Constructor<F, C>>, F>
{
    static void read(ConstructorInterner<F>& interner, zub::Index<Constructor<F, C>>& field, const reader::ast::Constructor& node, std::size_t& position)
    {
        // The argument must hold a constructor: the pointer is not tested, and it is null for a
        // non-terminal argument.
        field = interner.template intern_category<C>(*node.arguments[position++].constructor);
    }
};

template<typename F>
struct FieldReader<ConceptOrRole<F>, F>
{
    static void read(ConstructorInterner<F>& interner, ConceptOrRole<F>& field, const reader::ast::Constructor& node, std::size_t& position)
    {
        const reader::ast::Constructor& child = *node.arguments[position++].constructor;
        // The reader admits only a concept or a role in this slot, so whatever is not a concept is
        // interned as a role.
        if (child.category == reader::Category::Concept)
        {
            field = interner.template intern_category<ConceptTag>(child);
        }
        else
        {
            field = interner.template intern_category<RoleTag>(child);
        }
    }
};

template<typename S, typename F>
struct FieldReader<zub::Index<qel::formalism::Predicate<S>>, F>
{
    static void read(ConstructorInterner<F>& interner, zub::Index<qel::formalism::Predicate<S>>& field, const reader::ast::Constructor& node, std::size_t& position)
    {
        const reader::ast::Argument& argument = node.arguments[position++];
        // `std::get` throws if the predicate is of another kind than S. `is_kind_of` has already
        // looked up the same name and turned this kind down in that case.
        field = std::get<zub::Index<qel::formalism::Predicate<S>>>(interner.find_predicate(argument.name, argument.location).index);
    }
};

template<typename F>
struct FieldReader<ObjectIndex, F>
{
    static void read(ConstructorInterner<F>& interner, ObjectIndex& field, const reader::ast::Constructor& node, std::size_t& position)
    {
        const reader::ast::Argument& argument = node.arguments[position++];
        field = interner.find_object(argument.name, argument.location);
    }
};

template<typename F>
struct FieldReader<ObjectList, F>
{
    static void read(ConstructorInterner<F>& interner, ObjectList& field, const reader::ast::Constructor& node, std::size_t& position)
    {
        std::vector<ObjectIndex> objects;
        // The list takes all arguments that remain, so it must be the last field of its record.
        // With 4 arguments and `position` 1 it reads 3 objects and leaves `position` at 4; with
        // none left it is empty.
        objects.reserve(node.arguments.size() - position);
        for (; position < node.arguments.size(); ++position)
        {
            const reader::ast::Argument& argument = node.arguments[position];
            objects.push_back(interner.find_object(argument.name, argument.location));
        }
        field = ObjectList(objects.begin(), objects.end());
    }
};

template<typename D, typename F>
    requires is_declaration_v<D, F>
struct FieldReader<zub::Index<D>, F>
{
    static void read(ConstructorInterner<F>& interner, zub::Index<D>& field, const reader::ast::Constructor& node, std::size_t& position)
    {
        const reader::ast::Argument& argument = node.arguments[position++];
        field = interner.template find_declaration<D>(argument.name, argument.location);
    }
};

template<typename F>
struct FieldReader<std::uint32_t, F>
{
    static void read(ConstructorInterner<F>&, std::uint32_t& field, const reader::ast::Constructor& node, std::size_t& position) { field = node.arguments[position++].number; }
};

/// A truth value; a polarity the text leaves out is true.
template<typename F>
struct FieldReader<bool, F>
{
    static void read(ConstructorInterner<F>&, bool& field, const reader::ast::Constructor& node, std::size_t& position)
    {
        field = position < node.arguments.size() ? node.arguments[position++].truth : true;
    }
};

template<typename F>
ConstructorInterner<F>::ConstructorInterner(BasicConstructorRepository<F>& repository, const qel::formalism::Repository& layer) :
    m_repository(repository),
    m_layer(layer)
{
    // Delegation brings the constructor with a scope through this check as well.
    check_formalism_layer(repository, layer);
}

template<typename F>
ConstructorInterner<F>::ConstructorInterner(BasicConstructorRepository<F>& repository, const qel::formalism::Repository& layer, const DeclarationScope<F>& scope) :
    ConstructorInterner(repository, layer)
{
    m_scope = &scope;
}

template<typename F>
template<typename Intern>
void ConstructorInterner<F>::dry_run(Intern&& intern)
{
    const interning::DryRun dry_run(m_dry_run);
    intern();
}

template<typename F>
void ConstructorInterner<F>::check(const reader::ast::Constructor& constructor)
{
    interning::with_category(constructor.category, [&]<typename C>() { dry_run([&] { intern_category<C>(constructor); }); });
}

template<typename F>
CategoryView<F> ConstructorInterner<F>::intern(const reader::ast::Constructor& constructor)
{
    // The views differ in type by category, so the lambda names the variant as its return type;
    // otherwise the returns of `with_category` would not agree.
    return interning::with_category(constructor.category, [&]<typename C>() -> CategoryView<F> { return view_of(m_repository, intern_category<C>(constructor)); });
}

template<typename F>
template<typename C>
zub::Index<Constructor<F, C>> ConstructorInterner<F>::intern_category(const reader::ast::Constructor& constructor)
{
    // Tested on entry at each level, since the depth of the tree is the depth of the recursion: a
    // child comes back here through `intern_kind` and its field reader.
    if ((m_dry_run ? m_checking_room : m_storing_room).is_short())
    {
        refuse_too_deep_for_stack(constructor);
    }
    const reader::TrailGuard guard(m_trail, "constructor", constructor.keyword, constructor.location);
    zub::Data<Constructor<F, C>> record;
    zub::for_each_type(CategoryKinds<F, C> {},
                       [&]<typename K>()
                       {
                           // Once a kind has filled the record the remaining ones are skipped,
                           // without another predicate lookup.
                           if (!record.variant.has_value() && is_kind_of<K>(constructor))
                           {
                               record.variant = intern_kind<K>(constructor);
                           }
                       });
    if (m_dry_run)
    {
        return {};
    }
    // A constructor takes two records: `intern_kind` has stored the one of its kind, and this one
    // holds that index under the category.
    return m_repository.get_or_create(record).first;
}

template<typename F>
void ConstructorInterner<F>::refuse_too_deep_for_stack(const reader::ast::Constructor& constructor) const
{
    // The refused constructor has not entered the trail yet, so the notes name only what encloses
    // it; its own place is passed separately.
    dl::throw_too_deep_for_stack(constructor.location, m_trail.notes());
}

template<typename F>
template<typename K>
bool ConstructorInterner<F>::is_kind_of(const reader::ast::Constructor& constructor)
{
    // The keyword is compared first, so a form is built only for kinds that share it. `accepts`
    // also allows for a polarity left out.
    if (keyword_v<K> != constructor.keyword || !form_of<K>().accepts(constructor.arguments.size()))
    {
        return false;
    }
    using S = interning::predicate_tag_t<K>;
    if constexpr (!std::is_void_v<S>)
    {
        const reader::ast::Argument& name = constructor.arguments.front();
        const auto predicate = find_predicate(name.name, name.location);
        // Not an error: several kinds may share a keyword and differ in the predicate's tag. A
        // fluent predicate is turned down by the static kind and can be taken by the fluent one.
        if (!std::holds_alternative<zub::Index<qel::formalism::Predicate<S>>>(predicate.index))
        {
            return false;
        }
        constexpr auto needed = interning::predicate_arity_v<typename KindCategory<K>::category>;
        // The tag fits here, so a wrong arity is final. A predicate of arity 2 in a concept kind,
        // which needs 1, throws.
        if (predicate.arity != needed)
        {
            reader::throw_predicate_arity(name.name, predicate.arity, constructor.keyword, needed, name.location, m_trail);
        }
    }
    return true;
}

template<typename F>
template<typename K>
zub::Index<K> ConstructorInterner<F>::intern_kind(const reader::ast::Constructor& constructor)
{
    zub::Data<K> record;
    std::size_t position = 0;
    // The comma fold runs from left to right, and each reader moves `position` past its own
    // arguments: two child fields take it from 0 to 1 to 2. `form_of` makes its slots from the
    // same field order, so the arguments the reader accepted line up with the fields.
    std::apply([&](auto&... fields) { (FieldReader<std::remove_cvref_t<decltype(fields)>, F>::read(*this, fields, constructor, position), ...); },
               record.identifying_members());
    // Comes after the fields are read, because reading them is what resolves names and descends
    // into children.
    if (m_dry_run)
    {
        return {};
    }
    return m_repository.get_or_create(record).first;
}

template<typename F>
ResolvedPredicate ConstructorInterner<F>::find_predicate(std::string_view name, reader::SourceLocation location) const
{
    std::optional<ResolvedPredicate> found;
    const auto search = [&]<typename S>(const qel::formalism::Repository& layer)
    {
        const auto& store = layer.get_store<qel::formalism::Predicate<S>>();
        // A scan by name, since the text gives no arity from which a whole record could be built
        // and looked up. `!found` in the condition also turns the searches for the remaining tags
        // into no-ops after a match.
        for (auto index = store.base(); !found && index < store.end(); ++index)
        {
            const auto& record = store.at(static_cast<std::uint32_t>(index));
            if (record.name.view() == name)
            {
                found = ResolvedPredicate { record.index, record.arity };
            }
        }
    };
    // The nearest layer wins over its parents; within a layer static comes before fluent and
    // fluent before derived.
    for (const auto* layer = &m_layer; layer != nullptr && !found; layer = layer->get_parent())
    {
        search.template operator()<qel::formalism::StaticTag>(*layer);
        search.template operator()<qel::formalism::FluentTag>(*layer);
        search.template operator()<qel::formalism::DerivedTag>(*layer);
    }
    if (!found)
    {
        reader::throw_undefined_predicate(name, location, m_trail);
    }
    return *found;
}

template<typename F>
ObjectIndex ConstructorInterner<F>::find_object(std::string_view name, reader::SourceLocation location) const
{
    // The name alone makes up the record to look for, so the store's own `find` serves here,
    // nearest layer first.
    const zub::Data<zub::formalism::Object<qel::formalism::ObjectTag>> probe { zub::String(name) };
    for (const auto* layer = &m_layer; layer != nullptr; layer = layer->get_parent())
    {
        if (const auto found = layer->get_store<zub::formalism::Object<qel::formalism::ObjectTag>>().find(probe))
        {
            return *found;
        }
    }
    reader::throw_undefined_object(name, location, m_trail);
}

template<typename F>
template<typename D>
zub::Index<D> ConstructorInterner<F>::find_declaration(std::string_view name, reader::SourceLocation location) const
{
    if (m_scope == nullptr)
    {
        // Searching an empty scope gives the usual undefined-name error, with no separate path for
        // an interner without a scope.
        return DeclarationScope<F> {}.template find<D>(name, location, m_trail);
    }
    return m_scope->template find<D>(name, location, m_trail);
}

template<typename F>
CategoryView<F> parse_constructor(std::string_view text, BasicConstructorRepository<F>& repository, const qel::formalism::Repository& layer)
{
    // The temporary scope lives until the whole call has returned, which is as long as the
    // interner inside keeps its pointer to it.
    return parse_constructor(text, repository, layer, DeclarationScope<F> {});
}

template<typename F>
CategoryView<F> parse_constructor(std::string_view text, BasicConstructorRepository<F>& repository)
{
    return parse_constructor(text, repository, *repository.get_formalism_repository());
}

template<typename F>
CategoryView<F> parse_constructor(std::string_view text, BasicConstructorRepository<F>& repository, const qel::formalism::Repository& layer, const DeclarationScope<F>& scope)
{
    // Made before the text is read, so a layer of another domain is refused first, whatever the
    // text holds.
    ConstructorInterner<F> interner(repository, layer, scope);
    const reader::ast::Constructor constructor = reader::read_constructor(text, make_keyword_table<F>());
    // Called from the same frame as `intern` below, which keeps the two runs within the stack
    // difference that `checking_slack` covers.
    interner.check(constructor);
    return interner.intern(constructor);
}

}
