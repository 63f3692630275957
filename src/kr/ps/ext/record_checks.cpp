/*
 * Checks the data of a module or a module program against the repository whose records it names,
 * and throws at the first contradiction met. For a module, one pass over the rules collects the
 * features and registers they name, and a walk over the constructors of those features and of the
 * declared ones collects the registers and arguments used inside them. Both collections are then
 * compared with what the module declares, by name and by identifier. Indices that a lookup here
 * cannot resolve are passed over, so a partly stored record is judged on the part that is found.
 * Nothing is written to the repository.
 */
#include "kr/ps/record_checks.hpp"

#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/ext/declarations.hpp"
#include "kr/dl/family_kinds.hpp"
#include "kr/ps/ext/module.hpp"
#include "kr/ps/ext/program.hpp"
#include "kr/ps/ext/rule_variant.hpp"
#include "kr/ps/ext/rules.hpp"
#include "kr/ps/record_errors.hpp"
#include "kr/ps/record_lookup.hpp"
#include "kr/ps/repository.hpp"

#include <boost/unordered/unordered_flat_set.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace talvo::kr::ps
{

// Named after the file.
namespace record_checks
{
using F = ExtFamilyTag;
using Policies = Repository<F>;
using Constructors = kr::dl::BasicConstructorRepository<F>;
using kr::dl::Argument;
using kr::dl::BooleanTag;
using kr::dl::ConceptTag;
using kr::dl::NumericalTag;
using kr::dl::Register;
using kr::dl::RoleTag;

template<typename T>
struct IsFeature : std::false_type
{
};
template<typename X>
struct IsFeature<Feature<F, X>> : std::true_type
{
};
template<typename T>
struct IsRegister : std::false_type
{
};
template<typename C>
struct IsRegister<Register<C>> : std::true_type
{
};

// The search is linear and the order of insertion is kept, so the order of the rules decides which
// clash is reported first.
template<typename T>
void add_distinct(std::vector<zub::Index<T>>& list, zub::Index<T> index)
{
    if (std::find(list.begin(), list.end(), index) == list.end())
    {
        list.push_back(index);
    }
}

/// The registers and arguments that the constructors of features name, each
/// once in the order first met. The constructors are walked without
/// recursion, each record once, so that neither the nesting nor the sharing
/// of children costs more than the records themselves; children that the
/// repository does not hold are skipped. Only the enumeration of a record's
/// fields depends on its type.
class NamedDeclarations
{
public:
    // Only a reference is kept, so the repository must outlive the walker.
    explicit NamedDeclarations(const Constructors& constructors) : m_constructors(constructors) {}

    // May be called for many roots on one object: the set of met records carries over, so a
    // constructor already reached from an earlier root is not walked again, and the declarations
    // found add up until get() reads them.
    template<typename C>
    void walk(zub::Index<kr::dl::Constructor<F, C>> root)
    {
        // Maps a table position to the visit function for that table's type. The pending list
        // holds plain numbers, and this table turns each back into a typed lookup.
        static constexpr auto visits = visits_of(Tables {});
        push(table_of<kr::dl::Constructor<F, C>>, root.value);
        while (!m_pending.empty())
        {
            // The entry is copied out before the pop, because the visit below pushes children onto
            // the same vector and may reallocate it.
            const auto [table, index] = m_pending.back();
            m_pending.pop_back();
            visits[table](*this, index);
        }
    }

    /// The declarations of type D met, in the order met.
    template<typename D>
    std::vector<zub::Index<D>> get() const
    {
        // Declarations of all types share one list, so those of type D are picked out by table
        // position and their order among themselves is kept.
        std::vector<zub::Index<D>> found;
        for (const auto& [table, index] : m_found)
        {
            if (table == table_of<D>)
            {
                found.push_back(zub::Index<D>(index));
            }
        }
        return found;
    }

private:
    using Tables = typename Constructors::Tables;
    using Visit = void (*)(NamedDeclarations&, std::uint32_t);

    /// A record: the position of its table in `Tables`, and its index.
    struct Record
    {
        std::size_t table;
        std::uint32_t index;
    };

    // The position is fixed at compile time and serves both as half of the key in the met set and
    // as the index into the visit table, so both must be built from the same type list.
    template<typename T>
    static constexpr std::size_t table_of = zub::type_list_position_v<T, Tables>;

    template<typename... Ts>
    static constexpr std::array<Visit, sizeof...(Ts)> visits_of(zub::TypeList<Ts...>)
    {
        return { &visit<Ts>... };
    }

    /// Whether the record is met for the first time.
    bool meet(std::size_t table, std::uint32_t index) { return m_met.insert((std::uint64_t { table } << 32) | index).second; }

    // Loads one record by its typed index and hands each index it contains to meet_child, which
    // adds to the pending list instead of calling visit again. The depth of the call stack
    // therefore does not grow with the nesting of constructors.
    template<typename T>
    static void visit(NamedDeclarations& self, std::uint32_t index)
    {
        if (const auto* record = find_record(self.m_constructors, zub::Index<T>(index)))
        {
            visit_record_indices(*record, [&self]<typename U>(zub::Index<U> child) { self.meet_child<U>(child.value); });
        }
    }

    /// A declaration is noted; another record of the repository is walked.
    template<typename U>
    void meet_child(std::uint32_t index)
    {
        // Declarations are tested first because they end the walk: they go to the result list and
        // are never expanded. An index whose type is neither a declaration nor stored in the
        // constructor repository is ignored.
        if constexpr (kr::dl::is_declaration_v<U, F>)
        {
            if (meet(table_of<U>, index))
            {
                m_found.push_back({ table_of<U>, index });
            }
        }
        else if constexpr (Constructors::template stores<U>)
        {
            push(table_of<U>, index);
        }
    }

    void push(std::size_t table, std::uint32_t index)
    {
        // A record is marked when it is pushed, not when it is popped. If two parents share a
        // child that is still pending, the second push finds it marked and does nothing.
        if (meet(table, index))
        {
            m_pending.push_back({ table, index });
        }
    }

    const Constructors& m_constructors;
    std::vector<Record> m_pending;
    std::vector<Record> m_found;
    // Keys hold the table position in the upper 32 bits and the index in the lower 32, so equal
    // indices of different tables stay apart: table 3, index 5 gives 3 * 4294967296 + 5 =
    // 12884901893.
    boost::unordered_flat_set<std::uint64_t> m_met;
};

/// What the rules of a module name: the features their conditions, effects,
/// load and choose, do and call bodies name, and the registers their load and
/// choose bodies fill, each once in the order first met.
class RuleUses
{
public:
    // All the work happens here, and the getters only hand out the results. Groups and their rules
    // are read in stored order; a variant that is not found or holds no value adds nothing.
    RuleUses(const Policies& policies, const ext::RuleGroups& groups) : m_policies(policies)
    {
        for (const auto& group : groups)
        {
            for (const auto variant : group)
            {
                const auto* record = find_record(policies, variant);
                if (record && record->variant.has_value())
                {
                    record->variant.apply([this](auto rule) { add_rule(rule); });
                }
            }
        }
    }

    // The reference points into this object and is valid only as long as it lives. X must be one
    // of the four feature kinds of the tuple below, otherwise std::get does not compile.
    template<typename X>
    const std::vector<zub::Index<Feature<F, X>>>& get_features() const noexcept
    {
        return std::get<std::vector<zub::Index<Feature<F, X>>>>(m_features);
    }

    template<typename C>
    const std::vector<zub::Index<Register<C>>>& get_registers() const noexcept
    {
        return std::get<std::vector<zub::Index<Register<C>>>>(m_registers);
    }

private:
    // Visits the indices the rule record contains, whatever the rule kind, and leaves it to add()
    // to sort them by type. A new rule kind therefore needs no branch here.
    template<typename K>
    void add_rule(zub::Index<ext::Rule<K>> index)
    {
        if (const auto* rule = find_record(m_policies, index))
        {
            visit_record_indices(*rule, [this](auto named) { add(named); });
        }
    }

    template<typename U>
    void add(zub::Index<U> index)
    {
        // A condition or effect is not collected itself: it is opened to reach the feature it is
        // about, which comes back through this same function and lands in the next branch. Indices
        // of other types, such as memory states, match no branch and are dropped.
        if constexpr (std::is_same_v<U, ConditionVariant<F>> || std::is_same_v<U, EffectVariant<F>>)
        {
            visit_atom_feature(m_policies, index, [this](auto feature) { add(feature); });
        }
        else if constexpr (IsFeature<U>::value)
        {
            add_distinct(std::get<std::vector<zub::Index<U>>>(m_features), index);
        }
        else if constexpr (IsRegister<U>::value)
        {
            add_distinct(std::get<std::vector<zub::Index<U>>>(m_registers), index);
        }
    }

    const Policies& m_policies;
    std::tuple<std::vector<zub::Index<Feature<F, ConceptTag>>>,
               std::vector<zub::Index<Feature<F, RoleTag>>>,
               std::vector<zub::Index<Feature<F, dl::BooleanFeature>>>,
               std::vector<zub::Index<Feature<F, dl::NumericalFeature>>>>
        m_features;
    std::tuple<std::vector<zub::Index<Register<ConceptTag>>>, std::vector<zub::Index<Register<RoleTag>>>> m_registers;
};

/// The module's features of kind X.
template<typename X>
const auto& features_of(const zub::Data<ext::Module>& module) noexcept
{
    // The last branch takes every X not named above it, so a further feature kind needs its own
    // branch here.
    if constexpr (std::is_same_v<X, ConceptTag>)
        return module.concept_features;
    else if constexpr (std::is_same_v<X, RoleTag>)
        return module.role_features;
    else if constexpr (std::is_same_v<X, dl::BooleanFeature>)
        return module.boolean_features;
    else
        return module.numerical_features;
}

/// The k-th argument of a category has the identifier k.
template<typename C>
void check_argument_positions(const Constructors& constructors, const zub::Vector<zub::Index<Argument<C>>>& arguments)
{
    // Identifiers 0, 1, 2 pass; 0, 2 fails at position 1, where the identifier is 2. An argument
    // listed twice fails too, since one identifier cannot equal two positions. An argument that is
    // not found still takes up its position.
    for (std::size_t position = 0; position < arguments.size(); ++position)
    {
        if (const auto* record = find_record(constructors, arguments[position]); record && record->identifier.value != position)
        {
            throw_argument_out_of_place(category_word_v<C>, record->name.view(), position, record->identifier.value);
        }
    }
}

template<typename C>
void check_register_count(const zub::Vector<zub::Index<Register<C>>>& registers)
{
    // The limit is inclusive: as many registers as there are slots pass, one more is refused. The
    // list's length is what counts, so no repository is needed.
    constexpr auto slots = kr::dl::RegisterIdentifier<C>::count;
    if (registers.size() > slots)
    {
        throw_too_many_registers(category_word_v<C>, slots);
    }
}

/// Refuses, among the declarations of type D that a module declares
/// (`declared`) and those it names besides (`named`, in the order met), one
/// named but not declared that has a declared one's name, and two that share
/// an identifier (MAX stands for none and is never shared). A module holds a
/// few declarations of a type: the look-ups are linear.
template<typename D>
void check_declarations(const Constructors& constructors,
                        const zub::Vector<zub::Index<D>>& declared,
                        const std::vector<zub::Index<D>>& named,
                        std::string_view plural,
                        std::string_view identifier_word)
{
    using Traits = kr::dl::DeclarationTraits<D>;
    // (identifier, declaration) of each declaration met with an identifier.
    std::vector<std::pair<std::uint32_t, zub::Index<D>>> identifiers;
    // These are views into the names of stored records, not copies; they hold because the
    // repository is only read during the check.
    std::vector<std::string_view> declared_names;
    // Records who owns an identifier, or refuses a second owner. Meeting the same declaration
    // again is accepted, which lets callers pass lists with repeats. With register a on slot 0, a
    // different register b on slot 0 is refused, while b on slot 1 is added.
    const auto share = [&](zub::Index<D> index, const zub::Data<D>& record)
    {
        if (record.identifier.value == Traits::Identifier::MAX)
        {
            return;
        }
        const auto same = std::find_if(identifiers.begin(), identifiers.end(), [&](const auto& entry) { return entry.first == record.identifier.value; });
        if (same == identifiers.end())
        {
            identifiers.emplace_back(record.identifier.value, index);
        }
        else if (same->second != index)
        {
            // Indexing without a lookup test is sound here, because an index enters the list only
            // after its record was found.
            throw_shared_identifier(plural, constructors[same->second].name.view(), record.name.view(), identifier_word, record.identifier.value);
        }
    };
    // The declared ones go first, so that their names and identifiers are all known before any
    // named one is compared with them.
    for (const auto index : declared)
    {
        if (const auto* record = find_record(constructors, index))
        {
            declared_names.push_back(record->name.view());
            share(index, *record);
        }
    }
    for (const auto index : named)
    {
        const auto* record = find_record(constructors, index);
        // A declared one was already handled by the loop above; without this skip it would match
        // its own name below and be refused.
        if (!record || std::find(declared.begin(), declared.end(), index) != declared.end())
        {
            continue;
        }
        // Equal names with different indices mean two distinct declarations. This test precedes
        // the identifier test, so a declaration that clashes in both ways is reported by its name.
        if (std::find(declared_names.begin(), declared_names.end(), record->name.view()) != declared_names.end())
        {
            throw_not_the_declared("module", std::string(category_word_v<typename Traits::category>) + " " + std::string(Traits::kind), record->name.view());
        }
        // Being undeclared is no reason for refusal by itself; such a declaration must only keep
        // clear of the identifiers already taken.
        share(index, *record);
    }
}

/// The symbol and the memory states of a rule variant, when all are stored.
struct GroupedRule
{
    std::string_view symbol;
    zub::Index<ext::MemoryState> source;
    zub::Index<ext::MemoryState> target;
    std::string_view source_name;
    std::string_view target_name;
};

// Gives nothing if the variant, its rule or either memory state is not found, or if the variant
// holds no value. The views in the result point into the repository's records.
std::optional<GroupedRule> grouped_rule(const Policies& policies, zub::Index<Rule<F>> index)
{
    const auto* variant = find_record(policies, index);
    if (!variant || !variant->variant.has_value())
    {
        return std::nullopt;
    }
    // The return type is spelled out because the lambda returns both nullopt and a GroupedRule,
    // and one body must serve every rule kind.
    return variant->variant.apply(
        [&](auto rule_index) -> std::optional<GroupedRule>
        {
            const auto* rule = find_record(policies, rule_index);
            const auto* source = rule ? find_record(policies, rule->source) : nullptr;
            const auto* target = rule ? find_record(policies, rule->target) : nullptr;
            if (!source || !target)
            {
                return std::nullopt;
            }
            return GroupedRule { variant->symbol.view(), rule->source, rule->target, source->name.view(), target->name.view() };
        });
}

// Each group must agree on symbol, source and target, with its first rule as the measure. If the
// first is s: m0 to m1, a later s: m0 to m2 is refused. States are compared by index; their names
// serve only the message.
void check_groups(const Policies& policies, const ext::RuleGroups& groups)
{
    for (const auto& group : groups)
    {
        // Tests for emptiness before reading group[0]. A group whose first rule cannot be resolved
        // has no measure and is skipped whole.
        const auto first = group.empty() ? std::nullopt : grouped_rule(policies, group[0]);
        if (!first)
        {
            continue;
        }
        for (const auto variant : group)
        {
            const auto rule = grouped_rule(policies, variant);
            if (rule && (rule->symbol != first->symbol || rule->source != first->source || rule->target != first->target))
            {
                throw_group_variant_differs(first->symbol, first->source_name, first->target_name, rule->symbol, rule->source_name, rule->target_name);
            }
        }
    }
}

/// `named` followed by what `more` holds.
template<typename D>
std::vector<zub::Index<D>> joined(std::vector<zub::Index<D>> named, const std::vector<zub::Index<D>>& more)
{
    // The first list is taken by value and extended, so the lists inside RuleUses stay intact for
    // later use. Repeats are left in, since check_declarations accepts the same index more than
    // once.
    named.insert(named.end(), more.begin(), more.end());
    return named;
}
}

// Without a constructor repository, the checks that read arguments, registers or constructors are
// left out; the register counts, the rule groups and the features named by rules are still
// checked. The order of the steps decides which error a module with several contradictions
// reports.
void check_record(const Repository<ExtFamilyTag>& repository, const zub::Data<ext::Module>& module)
{
    using namespace record_checks;
    const auto& constructors = repository.get_dl_repository();
    if (constructors)
    {
        check_argument_positions(*constructors, module.concept_arguments);
        check_argument_positions(*constructors, module.role_arguments);
        check_argument_positions(*constructors, module.boolean_arguments);
        check_argument_positions(*constructors, module.numerical_arguments);
    }
    check_register_count(module.concept_registers);
    check_register_count(module.role_registers);
    check_groups(repository, module.memory_transitions);
    const RuleUses rules(repository, module.memory_transitions);
    if (constructors)
    {
        // The constructors of the features the module declares and of those its rules name.
        NamedDeclarations named(*constructors);
        // The walks for all features go through the one walker, so constructors shared between
        // declared features and those named by rules are visited once.
        const auto walk = [&](const auto& features)
        {
            for (const auto feature : features)
            {
                // A feature for which no concrete feature is found has no constructor to walk and
                // contributes no declarations.
                if (const auto* concrete = find_concrete_feature(repository, feature))
                {
                    named.walk(concrete->feature);
                }
            }
        };
        zub::for_each_type(zub::TypeList<ConceptTag, RoleTag, dl::BooleanFeature, dl::NumericalFeature> {},
                           [&]<typename X>()
                           {
                               walk(features_of<X>(module));
                               walk(rules.get_features<X>());
                           });
        // Registers come from two sources: load and choose rules name them directly, and feature
        // constructors name them inside. A register that a rule fills but no feature reads would
        // be missed by the walk alone. Arguments below are taken from the walk only.
        check_declarations(*constructors, module.concept_registers, joined(rules.get_registers<ConceptTag>(), named.get<Register<ConceptTag>>()), "Concept registers", "slot");
        check_declarations(*constructors, module.role_registers, joined(rules.get_registers<RoleTag>(), named.get<Register<RoleTag>>()), "Role registers", "slot");
        check_declarations(*constructors, module.concept_arguments, named.get<Argument<ConceptTag>>(), "Concept arguments", "identifier");
        check_declarations(*constructors, module.role_arguments, named.get<Argument<RoleTag>>(), "Role arguments", "identifier");
        check_declarations(*constructors, module.boolean_arguments, named.get<Argument<BooleanTag>>(), "Boolean arguments", "identifier");
        check_declarations(*constructors, module.numerical_arguments, named.get<Argument<NumericalTag>>(), "Numerical arguments", "identifier");
    }
    // Stands outside the constructor test above because it needs only the policy repository; each
    // feature is compared with the module's list of its own kind.
    zub::for_each_type(zub::TypeList<ConceptTag, RoleTag, dl::BooleanFeature, dl::NumericalFeature> {},
                       [&]<typename X>()
                       {
                           for (const auto feature : rules.get_features<X>())
                           {
                               check_named_feature(repository, "module", features_of<X>(module), feature);
                           }
                       });
}

// Within a program a symbol must stand for one module. Two different modules with the same symbol
// are refused, while the same module listed twice passes, so the entry module may also appear in
// the list.
void check_record(const Repository<ExtFamilyTag>& repository, const zub::Data<ext::ModuleProgram>& program)
{
    // (symbol, module) of each module met; a program holds a few.
    std::vector<std::pair<std::string_view, zub::Index<ext::Module>>> symbols;
    const auto add = [&](zub::Index<ext::Module> index)
    {
        const auto* module = find_record(repository, index);
        const auto* symbol = module ? find_record(repository, module->symbol) : nullptr;
        // Covers both a module that is not found and one whose symbol is not found; neither has a
        // name to compare.
        if (!symbol)
        {
            return;
        }
        const auto same = std::find_if(symbols.begin(), symbols.end(), [&](const auto& entry) { return entry.first == symbol->name.view(); });
        if (same == symbols.end())
        {
            symbols.emplace_back(symbol->name.view(), index);
        }
        else if (same->second != index)
        {
            throw_defined_twice("Module", symbol->name.view());
        }
    };
    // The entry module is added first, so a listed module that reuses its symbol is caught as
    // well.
    add(program.entry_module);
    for (const auto module : program.modules)
    {
        add(module);
    }
}

}
