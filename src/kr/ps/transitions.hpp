#pragma once

// The tests of conditions and effects on a transition, and their one-line
// atoms, over the record family F and its repository R. One entry per family
// and state tag takes a kind's position in its variant, so callers compile no
// test; the Base family's are compiled once into the core library.

#include "kr/ps/conditions.hpp"
#include "kr/ps/operations.hpp"
#include "kr/ps/transition_context.hpp"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

namespace talvo::kr::ps
{

template<typename F, typename T>
using TransitionContext = dl::EvaluationContext<F, T>;

namespace base
{
template<typename T>
using TransitionContext = ps::TransitionContext<BaseFamilyTag, T>;
}

/// Whether the condition of the kind at `position` of `ConditionKinds<F,
/// DlTag>` stored at `index` holds in the context's source state. It
/// evaluates the feature there, interning its denotation in the context's
/// denotation repository; the target state is never read.
template<typename T, typename R, typename F>
bool condition_holds(const R& repository, std::size_t position, std::uint32_t index, const TransitionContext<F, T>& context);

/// Whether the effect of the kind at `position` of `EffectKinds<F, DlTag>`
/// stored at `index` holds from the source to the target state. Positive and
/// negative read the target only; the comparing kinds evaluate the target,
/// then the source, and compare unsigned (infinite above every finite value).
template<typename T, typename R, typename F>
bool effect_holds(const R& repository, std::size_t position, std::uint32_t index, const TransitionContext<F, T>& context);

/// "(<keyword> <symbol>)" of the condition (effect) of the kind at
/// `position` stored at `index`, the symbol that of the concrete feature
/// behind its feature handle, as `OptionalNameToken` writes it.
template<typename F, typename R>
std::string condition_atom(const R& repository, std::size_t position, std::uint32_t index);
template<typename F, typename R>
std::string effect_atom(const R& repository, std::size_t position, std::uint32_t index);

namespace detail
{
template<typename T>
inline constexpr bool is_condition_v = false;
template<typename F, typename D, typename X, typename K>
inline constexpr bool is_condition_v<ConcreteCondition<F, D, X, K>> = true;

/// The position and the index that a variant holds; std::runtime_error
/// "variant::apply: no value" for an empty one.
template<typename V>
std::pair<std::size_t, std::uint32_t> held(const V& variant)
{
    const std::uint32_t index = variant.apply([](auto alternative) { return alternative.value; });
    return { variant.index(), index };
}
}

/// The test of a concrete condition or effect of any kind.
template<typename T, typename R, typename Kind>
    requires requires { typename KindOf<Kind>::kind; }
bool is_compatible_with(const R& repository, zub::Index<Kind> index, const TransitionContext<typename KindOf<Kind>::family, T>& context)
{
    if constexpr (detail::is_condition_v<Kind>)
        return condition_holds(repository, kind_position_v<Kind>, index.value, context);
    else
        return effect_holds(repository, kind_position_v<Kind>, index.value, context);
}

/// The test of the condition (effect) that a concrete variant holds.
template<typename T, typename R, typename F>
bool is_compatible_with(const R& repository, zub::Index<ConcreteConditionVariant<F, DlTag>> index, const TransitionContext<F, T>& context)
{
    const auto [position, held] = detail::held(repository[index].variant);
    return condition_holds(repository, position, held, context);
}
template<typename T, typename R, typename F>
bool is_compatible_with(const R& repository, zub::Index<ConcreteEffectVariant<F, DlTag>> index, const TransitionContext<F, T>& context)
{
    const auto [position, held] = detail::held(repository[index].variant);
    return effect_holds(repository, position, held, context);
}

/// The test of the concrete variant that a condition (effect) variant holds.
template<typename T, typename R, typename F>
bool is_compatible_with(const R& repository, zub::Index<ConditionVariant<F>> index, const TransitionContext<F, T>& context)
{
    return is_compatible_with(repository, repository[index].variant.apply([](auto concrete) { return concrete; }), context);
}
template<typename T, typename R, typename F>
bool is_compatible_with(const R& repository, zub::Index<EffectVariant<F>> index, const TransitionContext<F, T>& context)
{
    return is_compatible_with(repository, repository[index].variant.apply([](auto concrete) { return concrete; }), context);
}

/// The atom of a concrete condition or effect.
template<typename R, typename Kind>
    requires requires { typename KindOf<Kind>::kind; }
std::string text_of(const R& repository, zub::Index<Kind> index)
{
    using F = typename KindOf<Kind>::family;
    if constexpr (detail::is_condition_v<Kind>)
        return condition_atom<F>(repository, kind_position_v<Kind>, index.value);
    else
        return effect_atom<F>(repository, kind_position_v<Kind>, index.value);
}

/// The atom of the condition (effect) that a concrete variant holds.
template<typename R, typename F>
std::string text_of(const R& repository, zub::Index<ConcreteConditionVariant<F, DlTag>> index)
{
    const auto [position, held] = detail::held(repository[index].variant);
    return condition_atom<F>(repository, position, held);
}
template<typename R, typename F>
std::string text_of(const R& repository, zub::Index<ConcreteEffectVariant<F, DlTag>> index)
{
    const auto [position, held] = detail::held(repository[index].variant);
    return effect_atom<F>(repository, position, held);
}

/// The atom of the concrete variant that a condition (effect) variant holds.
template<typename R, typename F>
std::string text_of(const R& repository, zub::Index<ConditionVariant<F>> index)
{
    return text_of(repository, repository[index].variant.apply([](auto concrete) { return concrete; }));
}
template<typename R, typename F>
std::string text_of(const R& repository, zub::Index<EffectVariant<F>> index)
{
    return text_of(repository, repository[index].variant.apply([](auto concrete) { return concrete; }));
}


/// Whether the rule holds on the transition: each condition in stored order,
/// then each effect, up to the first that fails. A rule without conditions
/// and effects holds on every transition.
template<typename T, typename R, typename F>
bool rule_holds(const R& repository, zub::Index<Rule<F>> rule, const TransitionContext<F, T>& context);

/// Whether some rule of the sketch, in stored order, holds on the
/// transition; false for a sketch without rules.
template<typename T, typename R>
bool sketch_holds(const R& repository, zub::Index<base::Sketch> sketch, const base::TransitionContext<T>& context);

template<typename T, typename R, typename F>
bool is_compatible_with(const R& repository, zub::Index<Rule<F>> rule, const TransitionContext<F, T>& context)
{
    return rule_holds(repository, rule, context);
}

template<typename T, typename R>
bool is_compatible_with(const R& repository, zub::Index<base::Sketch> sketch, const base::TransitionContext<T>& context)
{
    return sketch_holds(repository, sketch, context);
}

/// The rule form at the stream's level: "(:rule" indented, its symbol and
/// expression one level deeper, the condition and effect lists two levels
/// deeper, the closing ")" indented, without a newline.
template<typename R, typename F>
void print_rule(std::ostream& out, const R& repository, zub::Index<Rule<F>> rule);

/// The sketch form, from a fresh line at level 0: its features (the boolean
/// ones, then the numerical ones, in stored order) and its rules, ending
/// with ")\n".
template<typename R>
void print_sketch(std::ostream& out, const R& repository, zub::Index<base::Sketch> sketch);

/// The sum of the complexities of the sketch's features, a feature listed
/// twice counting twice; rules add nothing.
template<typename R>
std::uint64_t sketch_complexity(const R& repository, zub::Index<base::Sketch> sketch);

/// The rule and sketch forms printed into a fresh stream.
template<typename R, typename F>
std::string text_of(const R& repository, zub::Index<Rule<F>> rule)
{
    std::ostringstream out;
    print_rule(out, repository, rule);
    return std::move(out).str();
}

template<typename R>
std::string text_of(const R& repository, zub::Index<base::Sketch> sketch)
{
    std::ostringstream out;
    print_sketch(out, repository, sketch);
    return std::move(out).str();
}

// The Base family's, compiled once.
extern template bool condition_holds(const base::Repository&, std::size_t, std::uint32_t, const base::TransitionContext<qel::GroundTag>&);
extern template bool condition_holds(const base::Repository&, std::size_t, std::uint32_t, const base::TransitionContext<qel::LiftedTag>&);
extern template bool effect_holds(const base::Repository&, std::size_t, std::uint32_t, const base::TransitionContext<qel::GroundTag>&);
extern template bool effect_holds(const base::Repository&, std::size_t, std::uint32_t, const base::TransitionContext<qel::LiftedTag>&);
extern template std::string condition_atom<BaseFamilyTag>(const base::Repository&, std::size_t, std::uint32_t);
extern template std::string effect_atom<BaseFamilyTag>(const base::Repository&, std::size_t, std::uint32_t);

extern template bool rule_holds(const base::Repository&, zub::Index<Rule<BaseFamilyTag>>, const base::TransitionContext<qel::GroundTag>&);
extern template bool rule_holds(const base::Repository&, zub::Index<Rule<BaseFamilyTag>>, const base::TransitionContext<qel::LiftedTag>&);
extern template bool sketch_holds(const base::Repository&, zub::Index<base::Sketch>, const base::TransitionContext<qel::GroundTag>&);
extern template bool sketch_holds(const base::Repository&, zub::Index<base::Sketch>, const base::TransitionContext<qel::LiftedTag>&);
extern template void print_rule(std::ostream&, const base::Repository&, zub::Index<Rule<BaseFamilyTag>>);
extern template void print_sketch(std::ostream&, const base::Repository&, zub::Index<base::Sketch>);
extern template std::uint64_t sketch_complexity(const base::Repository&, zub::Index<base::Sketch>);

}
