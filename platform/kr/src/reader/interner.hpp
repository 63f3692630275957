#pragma once

// Turns read constructors into records of a constructor repository, through
// the repository's own `get_or_create`, children before their parents.
// Predicate and object names resolve against a formalism layer: the
// repository's own or one of its parents. Predicate kinds (static, fluent,
// derived) are not written in the text: a name is looked up among all three.
// Declaration names (registers, arguments) resolve through the declaration
// scope the caller hands in.

#include "foundation/stack_room.hpp"
#include "kr/dl/concept_or_role.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/constructors.hpp"
#include "kr/errors.hpp"
#include "kr/formalism_layers.hpp"
#include "qel/formalism/repository.hpp"
#include "reader/ast.hpp"
#include "reader/declaration_scope.hpp"
#include "reader/errors.hpp"

#include <cstdint>
#include <string_view>
#include <variant>

namespace talvo::kr::dl
{

/// The category view of an interned constructor, whichever its category.
template<typename F>
using CategoryView = std::variant<ConstructorView<ConceptHandle<F>, F>,
                                  ConstructorView<RoleHandle<F>, F>,
                                  ConstructorView<BooleanHandle<F>, F>,
                                  ConstructorView<NumericalHandle<F>, F>>;

/// A predicate found by name: its index in its kind's table and its arity.
struct ResolvedPredicate
{
    std::variant<zub::Index<qel::formalism::Predicate<qel::formalism::StaticTag>>,
                 zub::Index<qel::formalism::Predicate<qel::formalism::FluentTag>>,
                 zub::Index<qel::formalism::Predicate<qel::formalism::DerivedTag>>>
        index;
    std::uint32_t arity;
};

template<typename F>
class ConstructorInterner;

/// How a field of family F's records is filled from the arguments of a read
/// constructor: `read(interner, field, node, position)` consumes the
/// arguments from `position` on that the field stands for.
template<typename Field, typename F>
struct FieldReader;

/// Interns read constructors of family F. Every interning resolves all names
/// first (`check`, `dry_run`), so that a constructor with an unknown name
/// leaves the repository as it was. Made and used on one thread: each level
/// of a constructor checks the room left on that thread's stack. The run
/// without storing asks for `checking_slack` more room than the storing run,
/// which follows it along the same functions from a frame at most that much
/// deeper, so that a tree too deep for the stack is refused
/// (`dl::throw_too_deep_for_stack`) before anything is stored.
template<typename F>
class ConstructorInterner
{
public:
    /// What the checking run keeps beyond the storing run, which goes down
    /// the same functions from a frame at most this much deeper (the roads of
    /// the readers into either differ by less than 1.2 KiB of frames): the
    /// storing run then never finds less room than its margin. An eighth of
    /// the margin, so that it grows with the frames of builds with address or
    /// thread checks.
    static constexpr std::size_t checking_slack = zub::stack_margin / 8;

    /// Throws `std::invalid_argument` (`check_formalism_layer`) when `layer`
    /// is neither the repository's formalism layer nor one of its parents.
    ConstructorInterner(BasicConstructorRepository<F>& repository, const qel::formalism::Repository& layer);
    /// The same, resolving declaration names through `scope`, which must
    /// outlive the interner.
    ConstructorInterner(BasicConstructorRepository<F>& repository, const qel::formalism::Repository& layer, const DeclarationScope<F>& scope);

    /// Resolves every name of `constructor` and throws what interning it
    /// would (an unknown name, a wrong arity, too little room on the stack),
    /// storing nothing: lets a caller check every constructor of a larger
    /// text before interning any.
    void check(const reader::ast::Constructor& constructor);
    /// The view of the interned constructor, of the category its keyword
    /// gives: `constructor` passed `check`, from a frame at most
    /// `checking_slack` above this call's, so nothing throws but the
    /// failures of storing a record (`std::bad_alloc`).
    CategoryView<F> intern(const reader::ast::Constructor& constructor);

    /// Interns a constructor of category C (the reader checked the category).
    template<typename C>
    zub::Index<Constructor<F, C>> intern_category(const reader::ast::Constructor& constructor);

    /// The predicate of any kind named `name` in the layer or a parent;
    /// `UndefinedSymbolError` when none is.
    ResolvedPredicate find_predicate(std::string_view name, reader::SourceLocation location) const;
    /// The object named `name` in the layer or a parent; `UndefinedSymbolError` when none is.
    ObjectIndex find_object(std::string_view name, reader::SourceLocation location) const;
    /// The declaration of type D named `name` in the scope; `UndefinedSymbolError`
    /// when none is, `DuplicateDefinitionError` when several are.
    template<typename D>
    zub::Index<D> find_declaration(std::string_view name, reader::SourceLocation location) const;

    const reader::Trail& get_trail() const noexcept { return m_trail; }
    /// The trail that errors name their enclosing constructs from; callers
    /// that intern larger forms enter theirs.
    reader::Trail& get_trail() noexcept { return m_trail; }

    BasicConstructorRepository<F>& get_repository() noexcept { return m_repository; }

    /// Runs `intern` (which interns through this interner) with nothing
    /// stored: names resolve and errors throw as they would, but every index
    /// comes back empty. Lets a caller check a whole text before interning
    /// any of it.
    template<typename Intern>
    void dry_run(Intern&& intern);
    /// Whether nothing is stored now; field readers of other records check it.
    bool is_dry_run() const noexcept { return m_dry_run; }

private:
    template<typename K>
    zub::Index<K> intern_kind(const reader::ast::Constructor& constructor);
    template<typename K>
    bool is_kind_of(const reader::ast::Constructor& constructor);
    /// `dl::throw_too_deep_for_stack` at `constructor`, out of line so that
    /// the frames of the levels stay small.
    [[noreturn, gnu::cold, gnu::noinline]] void refuse_too_deep_for_stack(const reader::ast::Constructor& constructor) const;

    BasicConstructorRepository<F>& m_repository;
    const qel::formalism::Repository& m_layer;
    /// None: no declaration can be named.
    const DeclarationScope<F>* m_scope = nullptr;
    reader::Trail m_trail;
    /// Resolves every name but stores nothing: the first of two passes.
    bool m_dry_run = false;
    /// The room each level of the storing run needs, and of the run before it.
    zub::StackRoom m_storing_room;
    zub::StackRoom m_checking_room { zub::stack_margin + checking_slack };
};

/// Whether `layer` is `repository`'s formalism layer or one of its parents,
/// where the names of a domain over `layer` resolve as the repository's.
template<typename F>
bool reaches_layer(const BasicConstructorRepository<F>& repository, const qel::formalism::Repository& layer)
{
    return is_layer_or_parent(&layer, repository.get_formalism_repository().get());
}

/// Throws `std::invalid_argument` "The constructor repository was made for
/// another PlanningDomain object than the domain given: make both from one
/// PlanningDomain." unless `repository` reaches `layer`, the given domain's.
template<typename F>
void check_formalism_layer(const BasicConstructorRepository<F>& repository, const qel::formalism::Repository& layer)
{
    if (!reaches_layer(repository, layer))
    {
        throw_made_for_another_domain("constructor repository", "the domain given");
    }
}

/// Reads one constructor of family F from `text` and interns it; names
/// resolve against `layer`, and no declaration can be named. Reader errors
/// throw the `talvo::kr` exceptions.
template<typename F>
CategoryView<F> parse_constructor(std::string_view text, BasicConstructorRepository<F>& repository, const qel::formalism::Repository& layer);

/// The same, resolving names against the repository's own formalism layer.
template<typename F>
CategoryView<F> parse_constructor(std::string_view text, BasicConstructorRepository<F>& repository);

/// The same, resolving predicate and object names against `layer` and
/// declaration names through `scope`.
template<typename F>
CategoryView<F> parse_constructor(std::string_view text, BasicConstructorRepository<F>& repository, const qel::formalism::Repository& layer, const DeclarationScope<F>& scope);

}
