#include "kr/ps/ext/parse.hpp"

#include "kr/dl/ext/declarations.hpp"
#include "kr/ps/conditions.hpp"
#include "kr/ps/ext/module.hpp"
#include "kr/ps/ext/program.hpp"
#include "kr/ps/ext/rule_variant.hpp"
#include "kr/ps/ext/rules.hpp"
#include "kr/ps/record_errors.hpp"
#include "kr/ps/repository.hpp"
#include "ps/atom_kinds.hpp"
#include "ps/ext/call_arguments.hpp"
#include "reader/errors.hpp"
#include "reader/family_keywords.hpp"
#include "reader/interner.hpp"
#include "reader/module_reader.hpp"

#include <boost/unordered/unordered_flat_map.hpp>
#include <boost/unordered/unordered_flat_set.hpp>
#include <fmt/format.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace talvo::kr::ps::ext::dl
{

namespace
{
using F = ExtFamilyTag;
using reader::Category;
using kr::dl::BooleanTag;
using kr::dl::ConceptTag;
using kr::dl::NumericalTag;
using kr::dl::RoleTag;
namespace kinds = ps::dl;
using reading::kind_position;

template<typename X>
using FeatureIndex = zub::Index<Feature<F, X>>;

/// The declaration category tag of a category.
template<typename Function>
decltype(auto) with_category_tag(Category category, Function&& f)
{
    switch (category)
    {
        case Category::Concept:
            return f.template operator()<ConceptTag>();
        case Category::Role:
            return f.template operator()<RoleTag>();
        case Category::Boolean:
            return f.template operator()<BooleanTag>();
        case Category::Numerical:
            break;
    }
    return f.template operator()<NumericalTag>();
}

/// The feature kind whose features denote category C.
template<typename C>
struct FeatureKindOf
{
    using type = C;
};
template<>
struct FeatureKindOf<BooleanTag>
{
    using type = kinds::BooleanFeature;
};
template<>
struct FeatureKindOf<NumericalTag>
{
    using type = kinds::NumericalFeature;
};

/// The feature kind of a category.
template<typename Function>
decltype(auto) with_feature_kind(Category category, Function&& f)
{
    return with_category_tag(category, [&]<typename C>() { return f.template operator()<typename FeatureKindOf<C>::type>(); });
}

/// "Concept", "Role", ... as a message's first word.
std::string capitalised(Category category)
{
    std::string word(reader::noun(category));
    word.front() = static_cast<char>(word.front() - 'a' + 'A');
    return word;
}

/// The parameter counts of a domain's actions, by name.
using Actions = boost::unordered_flat_map<std::string, std::uint32_t>;

Actions actions_of(DomainView domain)
{
    const auto& layer = domain.get_repository();
    Actions actions;
    for (const auto action : layer[domain.get_index()].actions)
    {
        const auto& record = layer[action];
        actions.emplace(std::string(record.name.view()), record.original_arity);
    }
    return actions;
}

/// The argument counts that the modules of a program declare, by module name.
using Callees = boost::unordered_flat_map<std::string, ArgumentCounts>;

std::size_t category_number(Category category) noexcept { return static_cast<std::size_t>(category); }

ArgumentCounts declared_counts(const reader::ast::Module& module)
{
    return count_arguments(module.arguments, [](const reader::ast::ModuleDeclaration& declaration) { return category_number(declaration.category); });
}

/// "1 argument", "2 concept arguments".
std::string counted(std::size_t count, std::string_view noun) { return fmt::format("{} {}{}", count, noun, count == 1 ? "" : "s"); }

/// The arguments of `counts` per category, as "1 concept argument and 2
/// boolean arguments", or "no arguments".
std::string arguments_by_category(const ArgumentCounts& counts)
{
    std::vector<std::string> parts;
    for (const Category category : { Category::Concept, Category::Role, Category::Boolean, Category::Numerical })
    {
        if (const std::size_t count = counts[category_number(category)]; count != 0)
        {
            parts.push_back(counted(count, std::string(reader::noun(category)) + " argument"));
        }
    }
    if (parts.empty())
    {
        return "no arguments";
    }
    std::string text = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
    {
        text += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
    }
    return text;
}

/// `ArityMismatchError` for a call of `callee` that passes `passed` where
/// the callee declares `declared`: the categories are named when the two
/// sides hold arguments of more than one category between them, else the
/// numbers alone tell the difference.
[[noreturn]] void
refuse_call_arguments(const reader::Name& callee, const ArgumentCounts& declared, const ArgumentCounts& passed, const reader::Trail& trail)
{
    std::size_t categories = 0;
    for (std::size_t category = 0; category < declared.size(); ++category)
    {
        if (declared[category] != 0 || passed[category] != 0)
        {
            ++categories;
        }
    }
    if (categories > 1)
    {
        reader::throw_call_arity(callee.text, arguments_by_category(declared), arguments_by_category(passed), callee.location, trail);
    }
    const auto total = [](const ArgumentCounts& counts) { return counts[0] + counts[1] + counts[2] + counts[3]; };
    reader::throw_call_arity(callee.text, counted(total(declared), "argument"), std::to_string(total(passed)), callee.location, trail);
}

/// A declared feature: its kind and its position among the module's features of that kind.
struct Declared
{
    Category kind;
    std::size_t position;
};

/// Resolves and interns one read module. `check` throws every error of the
/// text, resolving the features' expressions without storing; `intern`,
/// called only after a successful check, stores the module and what it
/// names. Declarations resolve through the module's own scope: during the
/// check its names stand for placeholder indices, then for the interned
/// declarations. With `callees`, the check also refuses a call that cannot
/// run in the program whose modules they are; without, a call may name any
/// module.
class ModuleInterner
{
public:
    ModuleInterner(const reader::ast::Module& module,
                   const Actions& actions,
                   const qel::formalism::Repository& layer,
                   PolicyRepository& repository,
                   const Callees* callees = nullptr) :
        m_module(module),
        m_actions(actions),
        m_callees(callees),
        m_repository(repository),
        m_constructors(*repository.get_dl_repository(), layer, m_scope)
    {
    }

    /// Errors of the module name `program` as their outermost construct.
    void enter_program(const reader::ast::ModuleProgram& program) { trail().enter("program", program.entry.text, program.location); }

    void check()
    {
        const reader::TrailGuard guard(trail(), "module", m_module.symbol.text, m_module.location);
        check_declarations();
        check_memory_states();
        for (const auto& feature : m_module.features)
        {
            check_feature(feature);
        }
        for (const auto& group : m_module.groups)
        {
            check_group(group);
        }
    }

    zub::Index<Module> intern()
    {
        zub::Data<Module> data;
        data.symbol = intern_symbol(m_module.symbol.text);
        intern_declarations(data);
        std::vector<zub::Index<MemoryState>> memory_states;
        for (const auto& name : m_module.memory_states)
        {
            zub::Data<MemoryState> state;
            state.name = zub::String(name.text);
            memory_states.push_back(m_memory_states[name.text] = m_repository.get_or_create(state).first);
        }
        data.memory_states = decltype(data.memory_states)(memory_states.begin(), memory_states.end());
        data.entry_memory_state = m_memory_states.at(m_module.entry.text);
        for (const auto& feature : m_module.features)
        {
            with_feature_kind(feature.kind, [&]<typename X>() { features<X>().push_back(intern_feature<X>(feature)); });
        }
        data.concept_features = list_of(features<ConceptTag>());
        data.role_features = list_of(features<RoleTag>());
        data.boolean_features = list_of(features<kinds::BooleanFeature>());
        data.numerical_features = list_of(features<kinds::NumericalFeature>());
        std::vector<zub::Vector<zub::Index<ps::Rule<F>>>> groups;
        for (const auto& group : m_module.groups)
        {
            std::vector<zub::Index<ps::Rule<F>>> variants;
            for (const auto& body : group.bodies)
            {
                zub::Data<ps::Rule<F>> variant;
                variant.symbol = zub::String(group.symbol.text);
                intern_body(body, group, variant.variant);
                variants.push_back(m_repository.get_or_create(variant).first);
            }
            groups.emplace_back(variants.begin(), variants.end());
        }
        data.memory_transitions = RuleGroups(groups.begin(), groups.end());
        return m_repository.get_or_create(data).first;
    }

    const reader::ast::Module& get_module() const noexcept { return m_module; }

private:
    reader::Trail& trail() noexcept { return m_constructors.get_trail(); }

    void check_declarations()
    {
        std::array<boost::unordered_flat_set<std::string>, 4> arguments;
        std::array<std::uint32_t, 4> argument_counts {};
        for (const auto& declaration : m_module.arguments)
        {
            const auto category = static_cast<std::size_t>(declaration.category);
            if (!arguments[category].insert(declaration.name.text).second)
            {
                ps::throw_defined_twice(capitalised(declaration.category) + " argument", declaration.name.text, declaration.name.location, trail().notes());
            }
            const std::uint32_t position = argument_counts[category]++;
            with_category_tag(declaration.category,
                              [&]<typename C>() { m_scope.add(declaration.name.text, zub::Index<kr::dl::Argument<C>>(position)); });
        }
        std::array<boost::unordered_flat_set<std::string>, 2> registers;
        for (const auto& declaration : m_module.registers)
        {
            if (declaration.category != Category::Concept && declaration.category != Category::Role)
            {
                reader::throw_wrong_category("registers", "a concept or a role", reader::describe(declaration.category), declaration.name.location, trail());
            }
            auto& names = registers[static_cast<std::size_t>(declaration.category)];
            if (names.size() == kr::dl::RegisterIdentifier<ConceptTag>::count)
            {
                ps::throw_too_many_registers(reader::noun(declaration.category), kr::dl::RegisterIdentifier<ConceptTag>::count, declaration.name.location, trail().notes());
            }
            const auto position = static_cast<std::uint32_t>(names.size());
            if (!names.insert(declaration.name.text).second)
            {
                ps::throw_defined_twice(capitalised(declaration.category) + " register", declaration.name.text, declaration.name.location, trail().notes());
            }
            with_category_tag(declaration.category,
                              [&]<typename C>()
                              {
                                  if constexpr (std::is_same_v<C, ConceptTag> || std::is_same_v<C, RoleTag>)
                                  {
                                      m_scope.add(declaration.name.text, zub::Index<kr::dl::Register<C>>(position));
                                  }
                              });
        }
    }

    void check_memory_states()
    {
        for (const auto& name : m_module.memory_states)
        {
            if (!m_memory_states.emplace(name.text, zub::Index<MemoryState> {}).second)
            {
                ps::throw_defined_twice("Memory state", name.text, name.location, trail().notes());
            }
        }
        if (!m_memory_states.contains(m_module.entry.text))
        {
            reader::throw_entry_not_listed(m_module.entry.text, m_module.entry.location, trail());
        }
    }

    void check_feature(const reader::ast::ModuleFeature& feature)
    {
        const reader::TrailGuard guard(trail(), "feature", feature.symbol.text, feature.location);
        auto& count = m_feature_counts[static_cast<std::size_t>(feature.kind)];
        if (!m_declared.emplace(feature.symbol.text, Declared { feature.kind, count++ }).second)
        {
            reader::throw_duplicate_feature(feature.symbol.text, feature.symbol.location, trail());
        }
        if (feature.expression.category != feature.kind)
        {
            reader::throw_wrong_category(reader::noun(feature.kind), reader::describe(feature.kind), reader::describe(feature.expression.category), feature.expression.location, trail());
        }
        m_constructors.check(feature.expression);
    }

    void check_memory_state(const reader::Name& name)
    {
        if (!m_memory_states.contains(name.text))
        {
            reader::throw_undefined_declaration("memory state", name.text, name.location, trail());
        }
    }

    void check_group(const reader::ast::RuleGroup& group)
    {
        const reader::TrailGuard guard(trail(), "rule", group.symbol.text, group.location);
        check_memory_state(group.source);
        check_memory_state(group.target);
        for (const auto& body : group.bodies)
        {
            check_body(body);
        }
    }

    /// The declared feature `name`; `UndefinedSymbolError` when the module has none.
    const Declared& declared(const reader::Name& name)
    {
        const auto found = m_declared.find(name.text);
        if (found == m_declared.end())
        {
            reader::throw_undefined_declaration("feature", name.text, name.location, trail());
        }
        return found->second;
    }

    /// "a boolean feature 'b'".
    static std::string described_feature(Category kind, const reader::Name& name)
    {
        return std::string(reader::describe(kind)) + " feature '" + reader::shown_name(name.text) + "'";
    }

    template<typename Kinds>
    void check_atom(const reader::Atom& atom)
    {
        const reader::Name name { atom.symbol, atom.symbol_location };
        const Category kind = declared(name).kind;
        if (kind_position<Kinds>(atom.keyword, kind) == Kinds::size)
        {
            const bool numerical_word = kind_position<Kinds>(atom.keyword, Category::Numerical) != Kinds::size;
            const std::string expected = numerical_word ? "a numerical feature" : "a boolean feature";
            reader::throw_wrong_category(atom.keyword, expected, described_feature(kind, name), atom.symbol_location, trail());
        }
    }

    void check_body(const reader::ast::RuleBody& body)
    {
        const reader::TrailGuard guard(trail(), "rule body", std::string(keyword_of(body.kind)), body.location);
        for (const auto& atom : body.conditions)
            check_atom<ConditionKinds<F, DlTag>>(atom);
        for (const auto& atom : body.effects)
            check_atom<EffectKinds<F, DlTag>>(atom);
        switch (body.kind)
        {
            case reader::ast::BodyKind::Load:
            case reader::ast::BodyKind::Choose:
            {
                const Category kind = declared(body.feature).kind;
                if (body.feature_category != Category::Concept && body.feature_category != Category::Role)
                {
                    reader::throw_wrong_category(keyword_of(body.kind), "a concept or a role feature", reader::describe(body.feature_category), body.feature.location, trail());
                }
                if (kind != body.feature_category)
                {
                    const std::string expected = std::string(reader::describe(body.feature_category)) + " feature";
                    reader::throw_wrong_category(reader::noun(body.feature_category), expected, described_feature(kind, body.feature), body.feature.location, trail());
                }
                if (body.register_category != body.feature_category)
                {
                    const std::string expected = std::string(reader::describe(body.feature_category)) + " register";
                    const std::string found = std::string(reader::describe(body.register_category)) + " register";
                    reader::throw_wrong_category(keyword_of(body.kind), expected, found, body.reg.location, trail());
                }
                find_register(body);
                break;
            }
            case reader::ast::BodyKind::Sketch:
                break;
            case reader::ast::BodyKind::Do:
            {
                const auto action = m_actions.find(body.action.text);
                if (action == m_actions.end())
                {
                    reader::throw_undefined_declaration("action", body.action.text, body.action.location, trail());
                }
                if (action->second != body.arguments.size())
                {
                    reader::throw_action_arity(body.action.text, action->second, body.arguments.size(), body.action.location, trail());
                }
                for (const auto& argument : body.arguments)
                {
                    if (const Category kind = declared(argument).kind; kind != Category::Concept)
                    {
                        reader::throw_wrong_category("arguments", "a concept feature", described_feature(kind, argument), argument.location, trail());
                    }
                }
                break;
            }
            case reader::ast::BodyKind::Call:
                check_call(body);
                break;
        }
    }

    void check_call(const reader::ast::RuleBody& body)
    {
        const ArgumentCounts* callee_counts = nullptr;
        if (m_callees)
        {
            const auto callee = m_callees->find(body.callee.text);
            if (callee == m_callees->end())
            {
                reader::throw_undefined_declaration("module", body.callee.text, body.callee.location, trail());
            }
            callee_counts = &callee->second;
        }
        const ArgumentCounts passed = count_arguments(body.arguments, [&](const reader::Name& argument) { return category_number(declared(argument).kind); });
        if (callee_counts && passed != *callee_counts)
        {
            refuse_call_arguments(body.callee, *callee_counts, passed, trail());
        }
    }

    static std::string_view keyword_of(reader::ast::BodyKind kind) noexcept
    {
        switch (kind)
        {
            case reader::ast::BodyKind::Load:
                return "load";
            case reader::ast::BodyKind::Choose:
                return "choose";
            case reader::ast::BodyKind::Sketch:
                return "sketch";
            case reader::ast::BodyKind::Do:
                return "do";
            case reader::ast::BodyKind::Call:
                break;
        }
        return "call";
    }

    /// The register of a load or choose body, of the body's category.
    void find_register(const reader::ast::RuleBody& body)
    {
        if (body.register_category == Category::Concept)
            m_constructors.find_declaration<kr::dl::Register<ConceptTag>>(body.reg.text, body.reg.location);
        else
            m_constructors.find_declaration<kr::dl::Register<RoleTag>>(body.reg.text, body.reg.location);
    }

    zub::Index<ModuleSymbol> intern_symbol(const std::string& name)
    {
        zub::Data<ModuleSymbol> symbol;
        symbol.name = zub::String(name);
        return m_repository.get_or_create(symbol).first;
    }

    /// Interns the declarations in text order, each with its position in its
    /// category as identifier, and makes the scope name them.
    void intern_declarations(zub::Data<Module>& data)
    {
        auto& constructors = *m_repository.get_dl_repository();
        m_scope = kr::dl::DeclarationScope<F> {};
        std::array<std::uint32_t, 4> argument_counts {};
        std::array<std::vector<std::uint32_t>, 4> arguments;
        for (const auto& declaration : m_module.arguments)
        {
            const auto category = static_cast<std::size_t>(declaration.category);
            const std::uint32_t position = argument_counts[category]++;
            with_category_tag(declaration.category,
                              [&]<typename C>()
                              {
                                  zub::Data<kr::dl::Argument<C>> record;
                                  record.name = zub::String(declaration.name.text);
                                  record.identifier = kr::dl::ArgumentIdentifier<C>(position);
                                  const auto index = constructors.get_or_create(record).first;
                                  m_scope.add(declaration.name.text, index);
                                  arguments[category].push_back(index.value);
                              });
        }
        data.concept_arguments = indices_of<kr::dl::Argument<ConceptTag>>(arguments[0]);
        data.role_arguments = indices_of<kr::dl::Argument<RoleTag>>(arguments[1]);
        data.boolean_arguments = indices_of<kr::dl::Argument<BooleanTag>>(arguments[2]);
        data.numerical_arguments = indices_of<kr::dl::Argument<NumericalTag>>(arguments[3]);
        std::array<std::vector<std::uint32_t>, 2> registers;
        for (const auto& declaration : m_module.registers)
        {
            const auto category = static_cast<std::size_t>(declaration.category);
            const auto position = static_cast<std::uint32_t>(registers[category].size());
            const auto add = [&]<typename C>()
            {
                zub::Data<kr::dl::Register<C>> record;
                record.name = zub::String(declaration.name.text);
                record.identifier = kr::dl::RegisterIdentifier<C>(position);
                const auto index = constructors.get_or_create(record).first;
                m_scope.add(declaration.name.text, index);
                registers[category].push_back(index.value);
            };
            if (declaration.category == Category::Concept)
                add.template operator()<ConceptTag>();
            else
                add.template operator()<RoleTag>();
        }
        data.concept_registers = indices_of<kr::dl::Register<ConceptTag>>(registers[0]);
        data.role_registers = indices_of<kr::dl::Register<RoleTag>>(registers[1]);
    }

    template<typename D>
    static zub::Vector<zub::Index<D>> indices_of(const std::vector<std::uint32_t>& values)
    {
        std::vector<zub::Index<D>> indices;
        indices.reserve(values.size());
        for (const auto value : values)
        {
            indices.push_back(zub::Index<D>(value));
        }
        return zub::Vector<zub::Index<D>>(indices.begin(), indices.end());
    }

    template<typename X>
    std::vector<FeatureIndex<X>>& features()
    {
        return std::get<std::vector<FeatureIndex<X>>>(m_features);
    }

    template<typename T>
    static zub::Vector<T> list_of(const std::vector<T>& values)
    {
        return zub::Vector<T>(values.begin(), values.end());
    }

    template<typename X>
    FeatureIndex<X> intern_feature(const reader::ast::ModuleFeature& feature)
    {
        const reader::TrailGuard guard(trail(), "feature", feature.symbol.text, feature.location);
        const auto expression = m_constructors.intern(feature.expression);
        zub::Data<ConcreteFeature<F, DlTag, X>> concrete;
        concrete.feature = std::get<kr::dl::ConstructorView<kr::dl::Constructor<F, FeatureCategory<X>>, F>>(expression).get_index();
        concrete.symbol = zub::String(feature.symbol.text);
        zub::Data<Feature<F, X>> handle;
        handle.variant = m_repository.get_or_create(concrete).first;
        return m_repository.get_or_create(handle).first;
    }

    /// The interned feature `name` of kind X (the check made sure it is one).
    template<typename X>
    FeatureIndex<X> feature_of(const std::string& name)
    {
        return features<X>()[m_declared.at(name).position];
    }

    template<typename Variant, typename Concrete, typename Kinds, typename List>
    List atoms_of(const std::vector<reader::Atom>& atoms)
    {
        std::vector<zub::Index<Variant>> indices;
        for (const auto& atom : atoms)
        {
            const std::size_t wanted = kind_position<Kinds>(atom.keyword, m_declared.at(atom.symbol).kind);
            indices.push_back(reading::intern_atom<Variant, Concrete, Kinds>(m_repository, wanted, [&]<typename X>() { return feature_of<X>(atom.symbol); }));
        }
        return List(indices.begin(), indices.end());
    }

    ConditionList conditions_of(const reader::ast::RuleBody& body)
    {
        return atoms_of<ConditionVariant<F>, ConcreteConditionVariant<F, DlTag>, ConditionKinds<F, DlTag>, ConditionList>(body.conditions);
    }

    EffectList effects_of(const reader::ast::RuleBody& body)
    {
        return atoms_of<EffectVariant<F>, ConcreteEffectVariant<F, DlTag>, EffectKinds<F, DlTag>, EffectList>(body.effects);
    }

    /// Interns a rule of kind K from `body` with the group's memory states,
    /// `fill` setting what the kind adds, and sets `variant` to it.
    template<typename K, typename Fill>
    void intern_rule(const reader::ast::RuleBody& body, const reader::ast::RuleGroup& group, RuleVariantAlternatives& variant, const Fill& fill)
    {
        zub::Data<Rule<K>> record;
        record.source = m_memory_states.at(group.source.text);
        record.target = m_memory_states.at(group.target.text);
        record.conditions = conditions_of(body);
        fill(record);
        variant = m_repository.get_or_create(record).first;
    }

    template<template<typename> typename Tag, typename C>
    void intern_register_rule(const reader::ast::RuleBody& body, const reader::ast::RuleGroup& group, RuleVariantAlternatives& variant)
    {
        intern_rule<Tag<C>>(body, group, variant,
                            [&](auto& record)
                            {
                                record.feature = feature_of<C>(body.feature.text);
                                record.reg = m_constructors.find_declaration<kr::dl::Register<C>>(body.reg.text, body.reg.location);
                                record.effects = effects_of(body);
                            });
    }

    template<template<typename> typename Tag>
    void intern_register_rule(const reader::ast::RuleBody& body, const reader::ast::RuleGroup& group, RuleVariantAlternatives& variant)
    {
        if (body.feature_category == Category::Concept)
            intern_register_rule<Tag, ConceptTag>(body, group, variant);
        else
            intern_register_rule<Tag, RoleTag>(body, group, variant);
    }

    void intern_body(const reader::ast::RuleBody& body, const reader::ast::RuleGroup& group, RuleVariantAlternatives& variant)
    {
        switch (body.kind)
        {
            case reader::ast::BodyKind::Load:
                intern_register_rule<LoadTag>(body, group, variant);
                return;
            case reader::ast::BodyKind::Choose:
                intern_register_rule<ChooseTag>(body, group, variant);
                return;
            case reader::ast::BodyKind::Sketch:
                intern_rule<SketchTag>(body, group, variant, [&](auto& record) { record.effects = effects_of(body); });
                return;
            case reader::ast::BodyKind::Do:
                intern_rule<DoTag>(body, group, variant,
                                   [&](auto& record)
                                   {
                                       record.effects = effects_of(body);
                                       record.action_name = zub::String(body.action.text);
                                       std::vector<FeatureIndex<ConceptTag>> arguments;
                                       for (const auto& argument : body.arguments)
                                       {
                                           arguments.push_back(feature_of<ConceptTag>(argument.text));
                                       }
                                       record.arguments = list_of(arguments);
                                   });
                return;
            case reader::ast::BodyKind::Call:
                intern_rule<CallTag>(body, group, variant,
                                     [&](auto& record)
                                     {
                                         record.callee = intern_symbol(body.callee.text);
                                         std::vector<CallArgument> arguments(body.arguments.size());
                                         for (std::size_t i = 0; i < arguments.size(); ++i)
                                         {
                                             const std::string& name = body.arguments[i].text;
                                             with_feature_kind(m_declared.at(name).kind, [&]<typename X>() { arguments[i] = feature_of<X>(name); });
                                         }
                                         record.arguments = list_of(arguments);
                                     });
                return;
        }
    }

    const reader::ast::Module& m_module;
    const Actions& m_actions;
    const Callees* m_callees;
    PolicyRepository& m_repository;
    kr::dl::DeclarationScope<F> m_scope;
    kr::dl::ConstructorInterner<F> m_constructors;
    boost::unordered_flat_map<std::string, Declared> m_declared;
    std::array<std::size_t, 4> m_feature_counts {};
    /// The memory states by name: placeholders during the check, then the interned ones.
    boost::unordered_flat_map<std::string, zub::Index<MemoryState>> m_memory_states;
    std::tuple<std::vector<FeatureIndex<ConceptTag>>,
               std::vector<FeatureIndex<RoleTag>>,
               std::vector<FeatureIndex<kinds::BooleanFeature>>,
               std::vector<FeatureIndex<kinds::NumericalFeature>>>
        m_features;
};

const reader::KeywordTable& keyword_table()
{
    static const reader::KeywordTable table = kr::dl::make_keyword_table<F>();
    return table;
}

/// Checks every module, then interns them in order.
std::vector<zub::Index<Module>> intern_all(std::vector<std::unique_ptr<ModuleInterner>>& interners)
{
    for (const auto& interner : interners)
    {
        interner->check();
    }
    std::vector<zub::Index<Module>> modules;
    modules.reserve(interners.size());
    for (const auto& interner : interners)
    {
        modules.push_back(interner->intern());
    }
    return modules;
}
}

ModuleView parse_module(const std::string& description, DomainView domain, PolicyRepository& repository)
{
    return parse_modules({ description }, domain, repository).front();
}

std::vector<ModuleView> parse_modules(const std::vector<std::string>& descriptions, DomainView domain, PolicyRepository& repository)
{
    repository.get_readers().require_none();
    kr::dl::check_formalism_layer(*repository.get_dl_repository(), domain.get_repository());
    std::vector<reader::ast::Module> modules;
    modules.reserve(descriptions.size());
    for (const auto& description : descriptions)
    {
        modules.push_back(reader::read_module(description, keyword_table()));
    }
    const Actions actions = actions_of(domain);
    std::vector<std::unique_ptr<ModuleInterner>> interners;
    for (const auto& module : modules)
    {
        interners.push_back(std::make_unique<ModuleInterner>(module, actions, domain.get_repository(), repository));
    }
    std::vector<ModuleView> views;
    for (const auto index : intern_all(interners))
    {
        views.emplace_back(repository, index);
    }
    return views;
}

ModuleProgramView parse_module_program(const std::string& description, DomainView domain, PolicyRepository& repository)
{
    repository.get_readers().require_none();
    kr::dl::check_formalism_layer(*repository.get_dl_repository(), domain.get_repository());
    const reader::ast::ModuleProgram program = reader::read_module_program(description, keyword_table());
    reader::Trail trail;
    const reader::TrailGuard guard(trail, "program", program.entry.text, program.location);
    boost::unordered_flat_map<std::string, std::size_t> positions;
    for (std::size_t position = 0; position < program.modules.size(); ++position)
    {
        const auto& symbol = program.modules[position].symbol;
        if (!positions.emplace(symbol.text, position).second)
        {
            ps::throw_defined_twice("Module", symbol.text, symbol.location, trail.notes());
        }
    }
    const auto entry = positions.find(program.entry.text);
    if (entry == positions.end())
    {
        reader::throw_undefined_declaration("module", program.entry.text, program.entry.location, trail);
    }
    Callees callees;
    for (const auto& module : program.modules)
    {
        callees.emplace(module.symbol.text, declared_counts(module));
    }
    const Actions actions = actions_of(domain);
    std::vector<std::unique_ptr<ModuleInterner>> interners;
    for (const auto& module : program.modules)
    {
        interners.push_back(std::make_unique<ModuleInterner>(module, actions, domain.get_repository(), repository, &callees));
        interners.back()->enter_program(program);
    }
    const std::vector<zub::Index<Module>> modules = intern_all(interners);
    zub::Data<ModuleProgram> data;
    data.entry_module = modules[entry->second];
    data.modules = decltype(data.modules)(modules.begin(), modules.end());
    return ModuleProgramView(repository, repository.get_or_create(data).first);
}

}
