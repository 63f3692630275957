/*
 * Turns the text of a base-family sketch into an interned sketch. The reader makes a syntax tree,
 * a first pass over it records the kind and position of each feature and tests the rule atoms, and
 * a dry run resolves the expressions. Interning then goes bottom up: the features, the rules,
 * whose atoms find their feature through the recorded position, and last the sketch, which holds
 * the indices of both. One interner object carries this state between the passes, so they must
 * keep that order.
 */
#include "kr/ps/base/parse.hpp"

#include "kr/ps/conditions.hpp"
#include "ps/atom_kinds.hpp"
#include "reader/errors.hpp"
#include "reader/family_keywords.hpp"
#include "reader/interner.hpp"
#include "reader/sketch_reader.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace talvo::kr::ps::base::dl
{

namespace
{
using F = BaseFamilyTag;
using reader::Category;
namespace kinds = ps::dl;
using reading::kind_position;

/// A declared feature: its kind and its position among the features of its kind.
struct Declared
{
    Category kind;
    // Counted per kind: a boolean, a numerical and a second boolean feature, declared in that
    // order, get positions 0, 0 and 1.
    std::size_t position;
};

/// Resolves and interns one read sketch: every name and kind is checked,
/// and every expression resolved without storing, before anything is
/// interned, so that a failed parse leaves both repositories as they were.
class SketchInterner
{
public:
    SketchInterner(const qel::formalism::Repository& layer, PolicyRepository& repository) :
        m_repository(repository),
        m_constructors(*repository.get_dl_repository(), layer)
    {
    }

    SketchView intern(const reader::ast::Sketch& sketch)
    {
        check(sketch);
        // Runs after check(), so a text that has both an undeclared feature in a rule and an
        // unresolvable expression is reported for the rule.
        for (const auto& feature : sketch.features)
        {
            const reader::TrailGuard guard(trail(), "feature", feature.symbol, feature.location);
            m_constructors.check(feature.expression);
        }

        zub::Data<Sketch> data;
        for (const auto& feature : sketch.features)
        {
            // Each list grows in text order, the order in which check() counted positions;
            // feature_of() indexes these lists by those positions, so the two loops must agree.
            if (feature.kind == Category::Boolean)
                m_boolean_features.push_back(intern_feature<kinds::BooleanFeature>(feature));
            else
                m_numerical_features.push_back(intern_feature<kinds::NumericalFeature>(feature));
        }
        data.boolean_features = decltype(data.boolean_features)(m_boolean_features.begin(), m_boolean_features.end());
        data.numerical_features = decltype(data.numerical_features)(m_numerical_features.begin(), m_numerical_features.end());
        // Rules are interned after the features because their atoms store feature indices.
        std::vector<zub::Index<Rule<F>>> rules;
        for (const auto& rule : sketch.rules)
        {
            rules.push_back(intern_rule(rule));
        }
        // Text order is kept and matters: first_rule_that_holds walks the stored rules and returns
        // the first match, so reordering them could change which rule labels a transition.
        data.rules = decltype(data.rules)(rules.begin(), rules.end());
        return SketchView(m_repository, m_repository.get_or_create(data).first);
    }

private:
    reader::Trail& trail() noexcept { return m_constructors.get_trail(); }

    /// Throws the errors of the whole text, before anything is stored.
    void check(const reader::ast::Sketch& sketch)
    {
        std::size_t booleans = 0;
        std::size_t numericals = 0;
        for (const auto& feature : sketch.features)
        {
            const reader::TrailGuard guard(trail(), "feature", feature.symbol, feature.location);
            const std::size_t position = feature.kind == Category::Boolean ? booleans++ : numericals++;
            // Both kinds share one set of symbols, so a boolean and a numerical feature of the
            // same name clash too.
            if (!m_declared.emplace(feature.symbol, Declared { feature.kind, position }).second)
            {
                reader::throw_duplicate_feature(feature.symbol, feature.location, trail());
            }
            // intern_feature() relies on this match when it takes the view of the feature's kind
            // out of the interned expression.
            if (feature.expression.category != feature.kind)
            {
                reader::throw_wrong_category(reader::noun(feature.kind), reader::describe(feature.kind), reader::describe(feature.expression.category), feature.expression.location, trail());
            }
        }
        for (const auto& rule : sketch.rules)
        {
            const reader::TrailGuard guard(trail(), "rule", rule.symbol, rule.location);
            for (const auto& atom : rule.conditions)
                check_atom<ConditionKinds<F, DlTag>>(atom);
            for (const auto& atom : rule.effects)
                check_atom<EffectKinds<F, DlTag>>(atom);
        }
    }

    template<typename Kinds>
    void check_atom(const reader::ast::SketchAtom& atom)
    {
        const auto declared = m_declared.find(atom.symbol);
        if (declared == m_declared.end())
        {
            reader::throw_undefined_declaration("feature", atom.symbol, atom.symbol_location, trail());
        }
        // kind_position returns the list's size when no kind has both this word and this feature
        // kind, as when "decreases" is used on a boolean feature.
        if (kind_position<Kinds>(atom.keyword, declared->second.kind) == Kinds::size)
        {
            // With two feature kinds, the message names the other one as the kind the word needs.
            const Category other = declared->second.kind == Category::Boolean ? Category::Numerical : Category::Boolean;
            reader::throw_wrong_category(atom.keyword, std::string(reader::describe(other)) + " feature", std::string(reader::describe(declared->second.kind)) + " feature '" + reader::shown_name(atom.symbol) + "'", atom.symbol_location, trail());
        }
    }

    template<typename X>
    zub::Index<Feature<F, X>> intern_feature(const reader::ast::SketchFeature& feature)
    {
        const reader::TrailGuard guard(trail(), "feature", feature.symbol, feature.location);
        const auto expression = m_constructors.intern(feature.expression);
        zub::Data<ConcreteFeature<F, DlTag, X>> concrete;
        // The view's type follows from X, and check() has already compared the expression's
        // category with the feature's kind, so the requested alternative is the one held.
        concrete.feature = std::get<kr::dl::ConstructorView<kr::dl::Constructor<F, FeatureCategory<X>>, F>>(expression).get_index();
        concrete.symbol = zub::String(feature.symbol);
        zub::Data<Feature<F, X>> handle;
        // The handle stores the index of the concrete feature, so that one has to be interned
        // first.
        handle.variant = m_repository.get_or_create(concrete).first;
        return m_repository.get_or_create(handle).first;
    }

    /// The feature handle of the declared feature `symbol` of kind X.
    template<typename X>
    zub::Index<Feature<F, X>> feature_of(const std::string& symbol) const
    {
        // The lookup cannot miss, since check_atom() has found the symbol. X must be the declared
        // kind, or the position would index the wrong list; kind_position ensures this by matching
        // the feature kind as well as the word.
        const std::size_t position = m_declared.at(symbol).position;
        if constexpr (std::is_same_v<X, kinds::BooleanFeature>)
            return m_boolean_features[position];
        else
            return m_numerical_features[position];
    }

    /// The kind record, its concrete variant and its variant.
    template<typename Variant, typename Concrete, typename Kinds>
    zub::Index<Variant> intern_atom(const reader::ast::SketchAtom& atom)
    {
        // check_atom() has ruled out the result Kinds::size. With that value, reading::intern_atom
        // would match no position and intern a record whose variant was never set.
        const std::size_t wanted = kind_position<Kinds>(atom.keyword, m_declared.at(atom.symbol).kind);
        return reading::intern_atom<Variant, Concrete, Kinds>(m_repository, wanted, [&]<typename X>() { return feature_of<X>(atom.symbol); });
    }

    zub::Index<Rule<F>> intern_rule(const reader::ast::SketchRule& rule)
    {
        zub::Data<Rule<F>> data;
        data.symbol = zub::String(rule.symbol);
        std::vector<zub::Index<ConditionVariant<F>>> conditions;
        for (const auto& atom : rule.conditions)
            conditions.push_back(intern_atom<ConditionVariant<F>, ConcreteConditionVariant<F, DlTag>, ConditionKinds<F, DlTag>>(atom));
        std::vector<zub::Index<EffectVariant<F>>> effects;
        for (const auto& atom : rule.effects)
            effects.push_back(intern_atom<EffectVariant<F>, ConcreteEffectVariant<F, DlTag>, EffectKinds<F, DlTag>>(atom));
        data.conditions = decltype(data.conditions)(conditions.begin(), conditions.end());
        data.effects = decltype(data.effects)(effects.begin(), effects.end());
        return m_repository.get_or_create(data).first;
    }

    PolicyRepository& m_repository;
    kr::dl::ConstructorInterner<F> m_constructors;
    // Filled by check() and never cleared, so an interner serves one sketch: a second run over the
    // same features would report them as duplicates.
    boost::unordered_flat_map<std::string, Declared> m_declared;
    std::vector<zub::Index<Feature<F, kinds::BooleanFeature>>> m_boolean_features;
    std::vector<zub::Index<Feature<F, kinds::NumericalFeature>>> m_numerical_features;
};
}

SketchView parse_sketch(const std::string& description, DomainView domain, PolicyRepository& repository)
{
    // Comes first, so that a refusal happens before the text is read or anything is interned.
    repository.get_readers().require_none();
    SketchInterner interner(domain.get_repository(), repository);
    return interner.intern(reader::read_sketch(description, kr::dl::make_keyword_table<F>()));
}

}
