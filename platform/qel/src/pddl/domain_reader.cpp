/*
 * Turns the text of a PDDL domain into a shared, finished Domain. The reader first sorts the
 * sections by keyword, then reads them in a fixed order in which declarations come before the
 * conditions and effects that use them. While it reads, atoms and function terms carry positions
 * in the reader's own declaration tables, and flags on those declarations record how each
 * predicate or function is used. Only after the last effect and axiom does classification choose a
 * kind per declaration and rewrite the stored references to positions in the domain's per-kind
 * lists. A stratification check and the export follow, both on rewritten data. Input errors go to
 * the source's fail call together with the offending node, and the code after such a call relies
 * on it not returning.
 */
#include "core/formalism_export.hpp"
#include "core/strata.hpp"
#include "pddl/parser.hpp"
#include "pddl/schema_reader.hpp"

#include <unordered_set>

namespace qel::pddl
{
using namespace core;

namespace
{
// Names that read_requirements accepts as they stand. ":adl" is absent because it is accepted
// through requirement_sets; ":fluents" and ":quantified-preconditions" are in both tables, and the
// set then decides what is recorded.
const std::unordered_set<std::string> supported_requirements = {
    ":strips",           ":typing",          ":negative-preconditions",   ":equality",
    ":conditional-effects", ":derived-predicates", ":numeric-fluents",     ":fluents",
    ":action-costs",     ":existential-preconditions", ":disjunctive-preconditions", ":universal-preconditions",
    ":quantified-preconditions", ":universal-effects",
};

/// Requirements that name a set of others.
const std::unordered_map<std::string, std::vector<std::string>> requirement_sets = {
    { ":adl",
      { ":strips", ":typing", ":negative-preconditions", ":disjunctive-preconditions", ":equality", ":existential-preconditions",
        ":universal-preconditions", ":quantified-preconditions", ":conditional-effects" } },
    { ":quantified-preconditions", { ":quantified-preconditions", ":existential-preconditions", ":universal-preconditions" } },
    { ":fluents", { ":fluents", ":numeric-fluents" } },
};

/// Requirements of PDDL that this reader knows and refuses.
const std::unordered_set<std::string> unsupported_requirements = {
    ":durative-actions", ":duration-inequalities", ":continuous-effects", ":timed-initial-literals",
    ":preferences",      ":constraints",           ":object-fluents",
};

/// Predicates and functions while a domain is read: the kind of each is known
/// only once every effect has been seen.
struct Declaration
{
    // For an 'either' type this is provisional: classify may append "'" to it until it is unique.
    std::string name;
    std::uint32_t arity = 0;
    // Type indices, one per argument, so the size equals arity; 0 is "object" and restricts
    // nothing beyond that.
    std::vector<std::uint32_t> parameter_types;
    // Set by mark_derived for predicates the domain defines with ':derived' and by
    // add_compiled_predicate for the reader's own; read_effect refuses to change a predicate that
    // has it.
    bool derived = false;
    bool changed = false;             ///< predicate: in an effect; function: target of any effect
    // Also set by an increase of a function that takes arguments, so a clear flag on a changed
    // function means "no arguments and only ever increased".
    bool changed_by_non_increase = false;
    bool read = false;                ///< function: read by a condition or an effect value
    bool compiled = false;            ///< predicate: made by the reader for a complex condition
};

// Single use: read() fills m_domain and the tables in place and hands the domain out, so a reader
// serves one text. The base class is parameterised with this class and can therefore call the
// private resolve and add hooks below without virtual functions.
class DomainReader : public SchemaReader<DomainReader>
{
    // The hooks are private; without this the base class could not reach them.
    friend class SchemaReader<DomainReader>;

public:
    DomainReader(std::string_view text, const std::string& source_name) : SchemaReader(source_name), m_text(text) {}

    // Sections may stand in any order in the text, since the loop only keeps pointers to them and
    // the calls after it fix the real order. The pointers, and those in m_axiom_locations, lead
    // into the local `document`, so they are valid only until this method returns.
    std::shared_ptr<const Domain> read()
    {
        const auto document = read_definition(m_text, "domain", m_domain->name);
        m_domain->source = m_source.name;

        // Must be the first type: index 0 stands for "object" throughout, as in the `{ 0 }`
        // parameter lists and the `parent != 0` test. The null node is fine here because add_type
        // uses it only for names other than "object".
        add_type("object", nullptr);
        // Must be the first declaration: read_effect and classify recognise equality by
        // declaration index 0.
        declare_static("=", { 0, 0 });

        const SExpr* types = nullptr;
        const SExpr* constants = nullptr;
        const SExpr* predicates = nullptr;
        const SExpr* functions = nullptr;
        std::vector<const SExpr*> actions;
        std::vector<const SExpr*> deriveds;
        // Items 0 and 1 are the 'define' keyword and the '(domain NAME)' header, so the sections
        // start at 2.
        for (std::size_t i = 2; i < document.root().items.size(); ++i)
        {
            const auto& section = document.root().items[i];
            if (!section.is_list || section.items.empty() || !section.items[0].is_symbol())
                m_source.fail(section, "expected a domain section such as '(:predicates ...)'");
            const auto& keyword = section.items[0].symbol;
            if (keyword == ":requirements")
                read_requirements(section);
            else if (keyword == ":types")
                types = &section;
            else if (keyword == ":constants")
                constants = &section;
            else if (keyword == ":predicates")
                predicates = &section;
            else if (keyword == ":functions")
                functions = &section;
            else if (keyword == ":action")
                actions.push_back(&section);
            else if (keyword == ":derived")
                deriveds.push_back(&section);
            else
                m_source.fail(section.items[0], keyword == ":durative-action" ? std::string("durative actions are not supported")
                                                                              : fmt::format("unknown domain section '{}'", keyword));
        }
        // Types come first because constants, predicates and functions look theirs up, and because
        // type names must already be taken when read_predicates tests for clashes.
        if (types)
            read_types(*types);
        if (constants)
            read_constants(*constants);
        if (predicates)
            read_predicates(*predicates);
        if (functions)
            read_functions(*functions);
        // The heads are marked before the actions are read, so that an effect on a derived
        // predicate is refused even if its ':derived' section stands later in the text.
        for (const auto* derived : deriveds)
            mark_derived(*derived);
        for (const auto* action : actions)
            read_action(*action);
        // The bodies need a second pass over the same sections; mark_derived has checked their
        // shape and heads, so read_derived does not test them again.
        for (const auto* derived : deriveds)
            read_derived(*derived);
        // Needs all effects and axioms to have been read: a single later effect could turn a
        // static predicate into a fluent one.
        classify();
        check_stratification();
        m_domain->records = export_domain(*m_domain);
        return m_domain;
    }

private:
    // ---------------------------------------------------------------- declarations

    void read_requirements(const SExpr& section)
    {
        for (std::size_t i = 1; i < section.items.size(); ++i)
        {
            const auto& requirement = section.items[i];
            // Tested before the general check so that a known but refused requirement gets its own
            // message instead of "unknown".
            if (requirement.is_symbol() && unsupported_requirements.contains(requirement.symbol))
                m_source.fail(requirement, fmt::format("requirement '{}' is not supported", requirement.symbol));
            if (!requirement.is_symbol() || (!supported_requirements.contains(requirement.symbol) && !requirement_sets.contains(requirement.symbol)))
                m_source.fail(requirement, fmt::format("unknown requirement '{}'", requirement.is_symbol() ? requirement.symbol : "(...)"));
            // A set is replaced by its members and a plain name by a list of itself: ':fluents'
            // records ':fluents' and ':numeric-fluents', ':strips' just ':strips'. Expansion goes
            // one level deep, which is why ':adl' lists the members of ':quantified-preconditions'
            // too. Members already recorded are skipped, so the result has no duplicates and keeps
            // the order of first mention.
            const auto set = requirement_sets.find(requirement.symbol);
            for (const auto& member : set == requirement_sets.end() ? std::vector<std::string> { requirement.symbol } : set->second)
                if (std::ranges::find(m_domain->requirements, member) == m_domain->requirements.end())
                    m_domain->requirements.push_back(member);
        }
    }

    // Returns the index of the type, adding it if it is new, so callers may pass the same name
    // repeatedly. `at` is read only to report a clash and may be null for "object" alone.
    std::uint32_t add_type(const std::string& name, const SExpr* at)
    {
        if (m_domain->type_by_name.contains(name))
            return m_domain->type_by_name.at(name);
        const auto index = static_cast<std::uint32_t>(m_domain->types.size());
        m_domain->types.push_back(TypeInfo { name, {}, std::nullopt, {} });
        m_domain->type_by_name.emplace(name, index);
        if (name != "object")
        {
            // Covers names declared so far. Predicates are read after the types, so one that
            // reuses a type's name is caught in read_predicates.
            if (m_declaration_by_name.contains(name))
                m_source.fail(*at, fmt::format("type '{}' clashes with a predicate of the same name", name));
            // A type other than "object" gets a one-argument predicate that stands for membership.
            // The field holds a declaration index for now; classify replaces it with the position
            // among the static predicates.
            m_domain->types.back().predicate = declare_static(name, { 0 });
        }
        return index;
    }

    /// The type of objects of any of `members`, made on first use. Its static
    /// predicate is named once every declaration is known (see `classify`).
    std::uint32_t resolve_either(const std::string& name, std::vector<std::uint32_t> members, const SExpr&)
    {
        // Looked up by the name of the whole 'either' type, so repeated uses share one type and
        // one predicate.
        if (const auto it = m_domain->type_by_name.find(name); it != m_domain->type_by_name.end())
            return it->second;
        // Members ball and box give "either-ball-box". The name is not entered in
        // m_declaration_by_name yet, so a predicate of that name in the domain keeps it.
        std::string predicate = "either";
        for (const auto member : members)
            predicate += "-" + m_domain->types[member].name;
        const auto declaration = static_cast<std::uint32_t>(m_declarations.size());
        m_declarations.push_back(Declaration { std::move(predicate), 1, { 0 } });
        m_unnamed_declarations.push_back(declaration);
        const auto index = static_cast<std::uint32_t>(m_domain->types.size());
        // `members` is moved only here, after the loop above has used it to build the name.
        m_domain->types.push_back(TypeInfo { name, {}, declaration, std::move(members) });
        m_domain->type_by_name.emplace(name, index);
        return index;
    }

    // Appends a declaration with all flags clear; despite the name, nothing is fixed as static
    // until classify looks at the flags. The name must be new: emplace would leave an existing
    // entry pointing at the older declaration, so callers test for the name first.
    std::uint32_t declare_static(const std::string& name, std::vector<std::uint32_t> parameter_types)
    {
        const auto index = static_cast<std::uint32_t>(m_declarations.size());
        // Braced initialisers are evaluated from left to right, so the size is taken before the
        // vector is moved away.
        m_declarations.push_back(Declaration { name, static_cast<std::uint32_t>(parameter_types.size()), std::move(parameter_types) });
        m_declaration_by_name.emplace(name, index);
        return index;
    }

    /// Each entry declares a type with one supertype ("object" where none is
    /// named). A type listed again is merged when its supertypes agree (one
    /// is the other or one of its supertypes) and refused otherwise.
    void read_types(const SExpr& section)
    {
        // Holds pointers into `entries`, which therefore has to stay a named local until the
        // second loop is done.
        std::vector<std::pair<std::uint32_t, const TypedName*>> declared;
        const auto entries = parse_typed_list(m_source, section.items, 1);
        for (const auto& entry : entries)
        {
            if (!entry.name->is_symbol())
                m_source.fail(*entry.name, "expected a type name");
            if (entry.type && !entry.type->is_symbol())
                m_source.fail(*entry.type, "a supertype must be a type name, not an 'either' type");
            // "object" already exists as the root, so an entry for it adds nothing.
            if (entry.name->symbol != "object")
                declared.emplace_back(add_type(entry.name->symbol, entry.name), &entry);
        }
        // A supertype named only after '-' is declared implicitly, as many domains rely on it.
        std::vector<std::vector<std::pair<std::uint32_t, const SExpr*>>> parents(m_domain->types.size());
        // A second pass, so that the names left of '-' get their indices first. '(:types truck car
        // - vehicle)' makes truck 1 and car 2 in the first loop and vehicle 3 here, then records 3
        // as parent of both.
        for (const auto& [type, entry] : declared)
        {
            if (!entry->type)
                continue;
            const auto parent = add_type(entry->type->symbol, entry->type);
            // add_type may just have added the supertype, and `parents` must keep one entry per
            // type.
            parents.resize(m_domain->types.size());
            // "object" is left out because it is implied for every type; ancestor lists therefore
            // never contain index 0. A supertype repeated for the same type is kept once.
            if (parent != 0 && std::ranges::find(parents[type], parent, &std::pair<std::uint32_t, const SExpr*>::first) == parents[type].end())
                parents[type].emplace_back(parent, entry->name);
        }
        parents.resize(m_domain->types.size());
        resolve_ancestors(section, parents);
    }

    /// Fills the ancestors of every type from its declared supertypes, each
    /// type after its supertypes (iteratively: hierarchies may be deep).
    void resolve_ancestors(const SExpr& section, const std::vector<std::vector<std::pair<std::uint32_t, const SExpr*>>>& parents)
    {
        // NEW: not visited; OPEN: its supertypes are being worked on; DONE: its ancestors are
        // final.
        enum class Mark : std::uint8_t { NEW, OPEN, DONE };
        auto& types = m_domain->types;
        std::vector<Mark> mark(types.size(), Mark::NEW);
        // A type counts as its own ancestor here. The answer is right only once `type` is DONE,
        // which holds for the supertypes tested below.
        const auto is_ancestor = [&](std::uint32_t ancestor, std::uint32_t type)
        { return ancestor == type || std::ranges::find(types[type].ancestors, ancestor) != types[type].ancestors.end(); };
        for (std::uint32_t root = 0; root < types.size(); ++root)
        {
            std::vector<std::uint32_t> stack { root };
            while (!stack.empty())
            {
                // The type stays on the stack at its first visit, with its supertypes pushed above
                // it; when it comes to the top again they are all finished and it can be
                // completed.
                const auto type = stack.back();
                if (mark[type] == Mark::NEW)
                {
                    mark[type] = Mark::OPEN;
                    for (const auto& [parent, at] : parents[type])
                    {
                        // An OPEN supertype is still waiting for this type, so the two depend on
                        // each other. 'a - a' is caught as well, since a is marked OPEN just
                        // before its parents are looked at.
                        if (mark[parent] == Mark::OPEN)
                            m_source.fail(section, fmt::format("the type hierarchy is cyclic at '{}'", types[parent].name));
                        if (mark[parent] == Mark::NEW)
                            stack.push_back(parent);
                    }
                    continue;
                }
                stack.pop_back();
                // A type can be on the stack twice. If d has supertypes b and c, and c has
                // supertype b, the stack grows to d, b, c, b; the upper b is completed first and
                // the lower one is dropped here.
                if (mark[type] == Mark::DONE)
                    continue;
                mark[type] = Mark::DONE;
                // Directly below "object": the ancestor list stays empty.
                if (parents[type].empty())
                    continue;
                // The most specific supertype has every other among its ancestors.
                const auto& declared = parents[type];
                // With 'car - vehicle', 'car - thing' and 'vehicle - thing', vehicle qualifies
                // because thing is among its ancestors; thing does not, as vehicle is not among
                // its own.
                const auto nearest = std::ranges::find_if(declared, [&](const auto& candidate)
                                                          { return std::ranges::all_of(declared, [&](const auto& other) { return is_ancestor(other.first, candidate.first); }); });
                // If every two supertypes were related, one of them would be the most specific. So
                // an unrelated pair must exist, the loops find it and fail, and `nearest` is valid
                // afterwards. The error is placed at whichever of the two entries stands later in
                // the text.
                if (nearest == declared.end())
                {
                    for (const auto& [first, first_at] : declared)
                        for (const auto& [second, second_at] : declared)
                            if (!is_ancestor(first, second) && !is_ancestor(second, first))
                                m_source.fail(first_at->line > second_at->line || (first_at->line == second_at->line && first_at->column > second_at->column) ? *first_at : *second_at,
                                              fmt::format("type '{}' is declared as a subtype of both '{}' and '{}'", types[type].name, types[first].name, types[second].name));
                }
                // The list runs from the nearest ancestor outwards: car gets vehicle, then thing.
                // Taking the chain of the nearest supertype is enough, since the other declared
                // ones are already in it.
                auto ancestors = types[nearest->first].ancestors;
                ancestors.insert(ancestors.begin(), nearest->first);
                types[type].ancestors = std::move(ancestors);
            }
        }
    }

    void read_constants(const SExpr& section)
    {
        for (const auto& entry : parse_typed_list(m_source, section.items, 1))
        {
            if (!entry.name->is_symbol() || is_variable(*entry.name))
                m_source.fail(*entry.name, "expected a constant name");
            if (m_domain->constant_by_name.contains(entry.name->symbol))
                m_source.fail(*entry.name, fmt::format("constant '{}' is declared twice", entry.name->symbol));
            // The index is the size before the push below. `constants` and `constant_types` grow
            // together, so this one index serves both.
            m_domain->constant_by_name.emplace(entry.name->symbol, static_cast<std::uint32_t>(m_domain->constants.size()));
            m_domain->constants.push_back(entry.name->symbol);
            m_domain->constant_types.push_back(find_object_type(entry.type));
        }
    }

    // Item 0 is the name of the predicate or function, so reading starts at 1. Only the types are
    // kept; the variable names of a declaration have no further use.
    std::vector<std::uint32_t> read_parameter_types(const SExpr& signature)
    {
        std::vector<std::uint32_t> result;
        for (const auto& entry : parse_typed_list(m_source, signature.items, 1))
        {
            if (!is_variable(*entry.name))
                m_source.fail(*entry.name, "expected a parameter such as '?x'");
            result.push_back(find_type(entry.type));
        }
        return result;
    }

    void read_predicates(const SExpr& section)
    {
        for (std::size_t i = 1; i < section.items.size(); ++i)
        {
            const auto& signature = section.items[i];
            if (!signature.is_list || signature.items.empty() || !signature.items[0].is_symbol() || is_variable(signature.items[0]))
                m_source.fail(signature, "expected a predicate declaration such as '(on ?x ?y)'");
            const auto& name = signature.items[0].symbol;
            // The map also holds the type names and "=", so neither can be redeclared as a
            // predicate.
            if (m_declaration_by_name.contains(name))
                m_source.fail(signature.items[0], fmt::format("predicate '{}' is declared twice or clashes with a type", name));
            declare_static(name, read_parameter_types(signature));
        }
    }

    void read_functions(const SExpr& section)
    {
        for (std::size_t i = 1; i < section.items.size(); ++i)
        {
            const auto& signature = section.items[i];
            // A '- number' annotation appears as two separate items. In '(:functions (fuel ?t) -
            // number (total-cost))' the '-' is item 2; the extra step moves past 'number' at 3 and
            // the loop goes on at 4.
            if (signature.is_symbol("-"))
            {
                if (i + 1 >= section.items.size() || !section.items[i + 1].is_symbol("number"))
                    m_source.fail(signature, "functions must be of type 'number'");
                ++i;
                continue;
            }
            if (!signature.is_list || signature.items.empty() || !signature.items[0].is_symbol())
                m_source.fail(signature, "expected a function declaration such as '(fuel ?t)'");
            const auto& name = signature.items[0].symbol;
            if (m_function_by_name.contains(name))
                m_source.fail(signature.items[0], fmt::format("function '{}' is declared twice", name));
            // Functions have their own table and name map, so a function may share its name with a
            // predicate. The index is again the size before the push.
            m_function_by_name.emplace(name, static_cast<std::uint32_t>(m_functions.size()));
            auto types = read_parameter_types(signature);
            m_functions.push_back(Declaration { name, static_cast<std::uint32_t>(types.size()), std::move(types) });
        }
    }

    // Only checks the head and sets the flag; the condition is left to read_derived. Several
    // sections may define the same predicate, each adding its own axioms.
    void mark_derived(const SExpr& section)
    {
        if (section.items.size() != 3 || !section.items[1].is_list || section.items[1].items.empty())
            m_source.fail(section, "expected '(:derived (NAME ?x ...) CONDITION)'");
        const auto& head = section.items[1].items[0];
        const auto it = m_declaration_by_name.find(head.symbol);
        if (it == m_declaration_by_name.end())
            m_source.fail(head, fmt::format("undefined predicate '{}'", head.symbol));
        // Equality and the type predicates get their meaning from the reader, so axioms must not
        // add to them.
        if (m_domain->type_by_name.contains(head.symbol) || head.symbol == "=")
            m_source.fail(head, fmt::format("'{}' cannot be a derived predicate", head.symbol));
        m_declarations[it->second].derived = true;
    }

    // ---------------------------------------------------------------- name resolution

    const Domain& domain() const { return *m_domain; }

    // The false flag marks the reference as a constant; a variable is written with true, as in
    // read_derived.
    TermRef resolve_object(const SExpr& node) const
    {
        const auto it = m_domain->constant_by_name.find(node.symbol);
        if (it == m_domain->constant_by_name.end())
            m_source.fail(node, fmt::format("undefined constant '{}'", node.symbol));
        return TermRef { it->second, false };
    }

    /// Atoms refer to declarations until classify() gives them their kind.
    std::pair<PredicateRef, std::uint32_t> resolve_predicate(const SExpr& name) const
    {
        const auto it = m_declaration_by_name.find(name.symbol);
        if (it == m_declaration_by_name.end())
            m_source.fail(name, fmt::format("undefined predicate '{}'", name.symbol));
        // STATIC is a placeholder and the index is a position in m_declarations, whatever the
        // predicate turns out to be. The arity is returned alongside it.
        return { PredicateRef { PredicateKind::STATIC, it->second }, m_declarations[it->second].arity };
    }

    // Like resolve_predicate, but the index is a position in m_functions and stays so until
    // classify remaps it.
    std::pair<FunctionRef, std::uint32_t> resolve_function(const SExpr& name) const
    {
        const auto it = m_function_by_name.find(name.symbol);
        if (it == m_function_by_name.end())
            m_source.fail(name, fmt::format("undefined function '{}'", name.symbol));
        return { FunctionRef { FunctionKind::STATIC, it->second }, m_functions[it->second].arity };
    }

    // Being read even once rules a function out as the cost function in classify.
    void on_function_read(FunctionRef function) { m_functions[function.index].read = true; }

    PredicateRef compile_predicate(const std::string& name, std::uint32_t arity) { return PredicateRef { PredicateKind::STATIC, add_compiled_predicate(name, arity) }; }

    // Pushes to both vectors together, so that an axiom and its location share an index. Only the
    // address of `at` is kept; it must be a node of the document being read.
    void add_axiom(AxiomSchema axiom, const SExpr& at)
    {
        drop_unused_variables(axiom);
        m_axioms.push_back(std::move(axiom));
        m_axiom_locations.push_back(&at);
    }

    // ---------------------------------------------------------------- actions

    void read_action(const SExpr& section)
    {
        if (section.items.size() < 2 || !section.items[1].is_symbol())
            m_source.fail(section, "expected '(:action NAME ...)'");
        ActionSchema action;
        action.name = section.items[1].symbol;
        action.location = Location { section.line, section.column };
        // The action itself is appended only at the end of this method, so it is not compared with
        // itself.
        for (const auto& other : m_domain->actions)
            if (other.name == action.name)
                m_source.fail(section.items[1], fmt::format("action '{}' is declared twice", action.name));
        const SExpr* parameters = nullptr;
        const SExpr* precondition = nullptr;
        const SExpr* effect = nullptr;
        // Keywords and values alternate, hence the step of 2. The values are only noted here, so
        // the parameters can be read before the condition and effect that use them, whatever their
        // order in the text.
        for (std::size_t i = 2; i < section.items.size(); i += 2)
        {
            const auto& key = section.items[i];
            if (i + 1 >= section.items.size())
                m_source.fail(key, "expected a value after this keyword");
            if (key.is_symbol(":parameters"))
                parameters = &section.items[i + 1];
            else if (key.is_symbol(":precondition"))
                precondition = &section.items[i + 1];
            else if (key.is_symbol(":effect"))
                effect = &section.items[i + 1];
            else
                m_source.fail(key, fmt::format("unknown action keyword '{}'", key.is_symbol() ? key.symbol : "(...)"));
        }
        // The scope works on the action's own list of names, so introducing a variable extends
        // action.variable_names. The action may be moved only after the last use of the scope.
        Scope scope { action.variable_names, {} };
        ConditionSchema parameter_types;
        if (parameters)
            introduce_typed(scope, *parameters, parameter_types);
        // Taken before any condition is read, because quantified variables are appended to the
        // same list. The parameters are thus variables 0 to arity - 1.
        action.arity = static_cast<std::uint32_t>(action.variable_names.size());

        // A conjunct that is no conjunction of literals (a disjunction or a
        // quantifier) holds where a derived atom over the variables it reads
        // does; its axioms carry the disjuncts and the quantified variables.
        action.precondition = parameter_types;
        // Reading the conjuncts one at a time lets plain literals stay in the precondition, with
        // only the complex conjuncts replaced by a derived atom.
        for (const auto* conjunct : precondition ? conjuncts(*precondition) : std::vector<const SExpr*> {})
        {
            auto disjuncts = read_condition(*conjunct, scope);
            // Extra names mean that the conjunct brought in quantified variables. '(or (p ?x) (q
            // ?x))' has two disjuncts and also goes this way, ending up as one atom. So does an
            // empty list, which makes front() below valid in all cases.
            if (disjuncts.size() != 1 || scope.names.size() != action.arity)
            {
                // Copied before the truncation, which removes these names so that the next
                // conjunct starts again with the parameters alone.
                const std::vector<std::string> inner_names(scope.names.begin() + action.arity, scope.names.end());
                scope.truncate(action.arity);
                disjuncts = Disjuncts { derived_condition(std::move(disjuncts), scope, inner_names, "precondition-of-" + action.name, *conjunct, true) };
            }
            add_conjunct(action.precondition, disjuncts.front());
        }
        // The effect sees the parameters only.
        scope.visible.resize(action.arity);

        ConditionalEffectSchema unconditional;
        std::vector<ConditionalEffectSchema> conditional;
        if (effect)
            read_effect(*effect, scope, unconditional, conditional);
        // The unconditional effect is pushed even when it is empty, so effects[0] is always that
        // one and the conditional ones follow from index 1.
        action.effects.push_back(std::move(unconditional));
        for (auto& nested : conditional)
            action.effects.push_back(std::move(nested));
        m_domain->actions.push_back(std::move(action));
    }

    // Makes a fresh predicate for a condition that the reader turns into axioms. A second
    // "effect-condition" becomes "effect-condition'". The domain's own predicates are read before
    // any action, so the new name avoids those too. Arguments are typed "object", and the compiled
    // flag makes the predicate a candidate for static evaluation in classify.
    std::uint32_t add_compiled_predicate(std::string name, std::uint32_t arity)
    {
        while (m_declaration_by_name.contains(name))
            name += "'";
        const auto index = declare_static(name, std::vector<std::uint32_t>(arity, 0));
        m_declarations[index].derived = true;
        m_declarations[index].compiled = true;
        return index;
    }

    /// Adds the effects of `node` to `current`; `forall` and `when` open new
    /// conditional effects, which go to `others` (never holding `current`).
    void read_effect(const SExpr& node, Scope& scope, ConditionalEffectSchema& current, std::vector<ConditionalEffectSchema>& others)
    {
        // Effects nest to whatever depth the input has and are read by recursion, so the stack is
        // checked on entry.
        check_stack_room(node);
        if (!node.is_list || node.items.empty() || !node.items[0].is_symbol())
            m_source.fail(node, "expected an effect in parentheses");
        const auto& keyword = node.items[0].symbol;
        if (keyword == "and")
        {
            // The parts of a conjunction share `current`, and with it the variables and the
            // condition of the enclosing effect.
            for (std::size_t i = 1; i < node.items.size(); ++i)
                read_effect(node.items[i], scope, current, others);
            return;
        }
        if (keyword == "forall" || keyword == "when")
        {
            if (node.items.size() != 3)
                m_source.fail(node, fmt::format("expected '({} ... EFFECT)'", keyword));
            ConditionalEffectSchema nested;
            // The nested effect starts from a copy of the outer variables and condition, so it is
            // complete in itself and no link to the outer effect is needed.
            nested.variables = current.variables;
            nested.condition = current.condition;
            // Remembered so that variables introduced by this 'forall' can be hidden again at the
            // end.
            const auto visible = scope.visible.size();
            if (keyword == "forall")
            {
                // The type restrictions of the new variables go into the condition of the nested
                // effect, so they take part in it like ordinary conditions.
                for (auto variable : introduce_typed(scope, node.items[1], nested.condition))
                    nested.variables.push_back(variable);
            }
            else
            {
                // Switched on for this one call only. The call to derived_condition below passes
                // no inner names, unlike the one in read_action.
                scope.derive_quantifiers = true;
                auto disjuncts = read_condition(node.items[1], scope);
                scope.derive_quantifiers = false;
                // A disjunctive condition holds where a derived atom over the
                // variables it reads does: the effect still happens once.
                if (disjuncts.size() != 1)
                    disjuncts = Disjuncts { derived_condition(std::move(disjuncts), scope, {}, "effect-condition", node.items[1], true) };
                add_conjunct(nested.condition, disjuncts.front());
            }
            // Deeper effects are collected apart so that the enclosing one is stored first.
            // '(forall (?x) (when (p ?x) (q ?x)))' adds two entries: one for the 'forall' with no
            // changes of its own, then one with variable ?x, condition p and literal q.
            std::vector<ConditionalEffectSchema> inner;
            read_effect(node.items[2], scope, nested, inner);
            others.push_back(std::move(nested));
            for (auto& effect : inner)
                others.push_back(std::move(effect));
            // Only the visibility is undone. The names remain in scope.names, because the stored
            // effects refer to their variables by index.
            scope.visible.resize(visible);
            return;
        }
        static const std::unordered_map<std::string, NumericEffectOperatorKind> numeric = {
            { "assign", NumericEffectOperatorKind::ASSIGN },     { "increase", NumericEffectOperatorKind::INCREASE },
            { "decrease", NumericEffectOperatorKind::DECREASE }, { "scale-up", NumericEffectOperatorKind::SCALE_UP },
            { "scale-down", NumericEffectOperatorKind::SCALE_DOWN },
        };
        if (const auto op = numeric.find(keyword); op != numeric.end())
        {
            if (node.items.size() != 3 || !node.items[1].is_list || node.items[1].items.empty())
                m_source.fail(node, fmt::format("expected '({} (FUNCTION ...) EXPRESSION)'", keyword));
            NumericEffectSchema effect { op->second, read_function_term(node.items[1], scope), read_expression(node.items[2], scope) };
            auto& declaration = m_functions[effect.target.function.index];
            declaration.changed = true;
            // Only '(increase (f) ...)' on a function without arguments keeps it eligible as cost
            // function: '(increase (total-cost) 5)' leaves the flag clear, while '(increase (fuel
            // ?t) 1)' sets it despite being an increase.
            if (op->second != NumericEffectOperatorKind::INCREASE || declaration.arity != 0)
                declaration.changed_by_non_increase = true;
            current.numeric_effects.push_back(std::move(effect));
            return;
        }
        bool positive = true;
        const SExpr* atom_node = &node;
        // '(not ATOM)' makes the atom false, so it is stored as a negative literal; the checks
        // below apply to the inner atom and report at it.
        if (keyword == "not")
        {
            if (node.items.size() != 2)
                m_source.fail(node, "expected '(not ATOM)'");
            positive = false;
            atom_node = &node.items[1];
        }
        auto atom = read_atom(*atom_node, scope);
        auto& declaration = m_declarations[atom.predicate.index];
        if (declaration.derived)
            m_source.fail(*atom_node, fmt::format("derived predicate '{}' cannot be changed by an effect", declaration.name));
        // Index 0 is "=". Refusing it and the type predicates keeps them static, which classify
        // depends on when it stores their positions without a kind.
        if (atom.predicate.index == 0 || m_domain->type_by_name.contains(declaration.name))
            m_source.fail(*atom_node, fmt::format("'{}' cannot be changed by an effect", declaration.name));
        declaration.changed = true;
        current.literals.push_back(LiteralSchema { std::move(atom), positive });
    }

    // ---------------------------------------------------------------- derived predicates

    void read_derived(const SExpr& section)
    {
        const auto& head = section.items[1];
        // Cannot miss, because mark_derived has already found this name.
        const auto index = m_declaration_by_name.at(head.items[0].symbol);
        std::vector<std::string> names;
        Scope scope { names, {} };
        ConditionSchema types;
        // Starts at 1 to skip the predicate's name. The head's variables become 0, 1, ... in order
        // of appearance, which the head terms below rely on.
        introduce_typed(scope, head, types, 1);
        // Has to precede the loop below, which indexes parameter_types by head variable.
        if (names.size() != m_declarations[index].arity)
            m_source.fail(head, fmt::format("predicate '{}' takes {} argument(s) but {} were given", head.items[0].symbol, m_declarations[index].arity, names.size()));
        // The declared parameter types restrict the head as well.
        for (std::uint32_t v = 0; v < names.size(); ++v)
            add_type_literals(m_declarations[index].parameter_types[v], TermRef { v, true }, types);
        // Fixed before the condition is read, since its quantified variables are appended to
        // `names` and must not become head terms.
        const auto arity = static_cast<std::uint32_t>(names.size());
        // Each disjunct becomes an axiom of its own, with the type restrictions joined to it.
        // '(:derived (r ?x) (or (p ?x) (q ?x)))' gives one axiom with p and one with q, both with
        // head r.
        for (auto& disjunct : conjoin(Disjuncts { types }, read_condition(section.items[2], scope)))
        {
            AxiomSchema axiom;
            axiom.head = index;
            for (std::uint32_t v = 0; v < arity; ++v)
                axiom.head_terms.push_back(TermRef { v, true });
            // Every axiom gets the whole list of names; add_axiom then drops the variables it does
            // not use.
            axiom.variable_names = names;
            axiom.body = std::move(disjunct);
            add_axiom(std::move(axiom), section);
        }
    }

    // ---------------------------------------------------------------- kinds

    void classify()
    {
        // A domain that declares its own "either-ball-box" keeps the name, and the reader's
        // predicate becomes "either-ball-box'".
        for (const auto index : m_unnamed_declarations)
        {
            auto& name = m_declarations[index].name;
            while (m_declaration_by_name.contains(name))
                name += "'";
            m_declaration_by_name.emplace(name, index);
        }
        // Must run before the remapping below, because it uses the heads and literals of the
        // axioms as declaration indices.
        const auto computed_statically = statically_computed_predicates();
        // Maps a declaration index to the final kind and position.
        std::vector<PredicateRef> predicate_of(m_declarations.size());
        for (std::uint32_t i = 0; i < m_declarations.size(); ++i)
        {
            const auto& declaration = m_declarations[i];
            // The static test comes first because a statically computed predicate also has its
            // derived flag set and would otherwise be classed as derived.
            const auto kind = computed_statically[i] ? PredicateKind::STATIC
                              : declaration.derived  ? PredicateKind::DERIVED
                              : declaration.changed  ? PredicateKind::FLUENT
                                                     : PredicateKind::STATIC;
            auto& list = m_domain->predicates[static_cast<int>(kind)];
            // Positions count within one kind. For "=", ball, at and free, where only at is
            // changed by an effect, the result is static 0, static 1, fluent 0 and static 2.
            predicate_of[i] = PredicateRef { kind, static_cast<std::uint32_t>(list.size()) };
            list.push_back(PredicateInfo { declaration.name, declaration.arity });
            m_domain->predicate_by_name.emplace(declaration.name, predicate_of[i]);
        }
        // Equality and the type predicates are static in all cases, so their position alone
        // identifies them.
        m_domain->equality_predicate = predicate_of[0].index;
        for (auto& type : m_domain->types)
            if (type.predicate)
                type.predicate = predicate_of[*type.predicate].index;

        // The cost function is the one only ever increased and never read.
        std::optional<std::uint32_t> auxiliary;
        for (std::uint32_t i = 0; i < m_functions.size(); ++i)
        {
            // The first candidate is taken and only "total-cost" can replace it. With candidates
            // time, total-cost and noise, time is chosen first, then total-cost, and noise changes
            // nothing. With no candidate, `auxiliary` stays empty and equals no index below.
            const auto& f = m_functions[i];
            if (f.arity == 0 && f.changed && !f.changed_by_non_increase && !f.read && (!auxiliary || f.name == "total-cost"))
                auxiliary = i;
        }
        std::vector<FunctionRef> function_of(m_functions.size());
        for (std::uint32_t i = 0; i < m_functions.size(); ++i)
        {
            const auto& declaration = m_functions[i];
            const auto kind = (auxiliary == i) ? FunctionKind::AUXILIARY : declaration.changed ? FunctionKind::FLUENT : FunctionKind::STATIC;
            auto& list = m_domain->functions[static_cast<int>(kind)];
            function_of[i] = FunctionRef { kind, static_cast<std::uint32_t>(list.size()) };
            list.push_back(FunctionInfo { declaration.name, declaration.arity });
            m_domain->function_by_name.emplace(declaration.name, function_of[i]);
        }

        // May run only once per condition: a remapped index is a position within its kind, and a
        // second pass would misread it as a declaration index.
        const auto remap_condition = [&](ConditionSchema& condition)
        {
            for (auto& literal : condition.literals)
                literal.atom.predicate = predicate_of[literal.atom.predicate.index];
            for (auto& constraint : condition.numeric_constraints)
            {
                remap_expression(constraint.lhs, function_of);
                remap_expression(constraint.rhs, function_of);
            }
        };
        for (auto& action : m_domain->actions)
        {
            remap_condition(action.precondition);
            for (auto& effect : action.effects)
            {
                remap_condition(effect.condition);
                for (auto& literal : effect.literals)
                    literal.atom.predicate = predicate_of[literal.atom.predicate.index];
                // Splits off the change to the cost function. The other targets were marked as
                // changed when they were read, so the list that remains has fluent targets only.
                std::vector<NumericEffectSchema> fluent_effects;
                for (auto& numeric_effect : effect.numeric_effects)
                {
                    // The target is remapped first because the test below depends on its final
                    // kind.
                    numeric_effect.target.function = function_of[numeric_effect.target.function.index];
                    remap_expression(numeric_effect.value, function_of);
                    if (numeric_effect.target.function.kind == FunctionKind::AUXILIARY)
                        effect.auxiliary_effect = std::move(numeric_effect);
                    else
                        fluent_effects.push_back(std::move(numeric_effect));
                }
                effect.numeric_effects = std::move(fluent_effects);
            }
        }
        // Reader-made predicates come before the ones whose conditions read
        // them, so the static axioms are in an order that evaluates each
        // predicate completely before it is read.
        std::vector<const SExpr*> locations;
        for (std::size_t i = 0; i < m_axioms.size(); ++i)
        {
            auto& axiom = m_axioms[i];
            // Looked up before the next line overwrites the head, since the table is indexed by
            // declaration.
            const bool is_static = computed_statically[axiom.head];
            axiom.head = predicate_of[axiom.head].index;
            remap_condition(axiom.body);
            (is_static ? m_domain->static_axioms : m_domain->axioms).push_back(std::move(axiom));
            // Keeps the locations in step with m_domain->axioms. Static axioms need none, as the
            // stratification check does not look at them.
            if (!is_static)
                locations.push_back(m_axiom_locations[i]);
        }
        // Positions in the static list follow the order of declaration, so sorting by head puts
        // predicates made earlier first. A stable sort leaves the axioms of one head in the order
        // they were added.
        std::ranges::stable_sort(m_domain->static_axioms, {}, &AxiomSchema::head);
        m_axiom_locations = std::move(locations);
    }

    /// The reader-made predicates whose axioms read static predicates only,
    /// directly or through others of them: computed once per task, they are
    /// static predicates themselves.
    std::vector<bool> statically_computed_predicates() const
    {
        std::vector<bool> result(m_declarations.size(), false);
        // Starts by assuming that all reader-made predicates are static; the loop below only takes
        // this back. Predicates derived in the domain itself start as false and stay so.
        for (std::uint32_t i = 0; i < m_declarations.size(); ++i)
            result[i] = m_declarations[i].compiled;
        // Repeats until a pass changes nothing. If a reads b and b reads a fluent, a pass that
        // meets a first drops only b, and the next one drops a. Flags only go from true to false,
        // so the loop ends.
        for (bool changed = true; changed;)
        {
            changed = false;
            for (const auto& axiom : m_axioms)
            {
                if (!result[axiom.head])
                    continue;
                // One such axiom is enough to rule out its head. A numeric constraint counts as
                // reading the state, whichever functions it uses.
                const bool reads_state = !axiom.body.numeric_constraints.empty()
                                         || std::ranges::any_of(axiom.body.literals,
                                                                [&](const LiteralSchema& literal)
                                                                {
                                                                    const auto read = literal.atom.predicate.index;
                                                                    return m_declarations[read].changed || (m_declarations[read].derived && !result[read]);
                                                                });
                if (reads_state)
                {
                    result[axiom.head] = false;
                    changed = true;
                }
            }
        }
        return result;
    }

    // Rewrites the whole expression tree in place; nodes that are not function terms are only
    // passed through to their arguments.
    static void remap_expression(Expression& expression, const std::vector<FunctionRef>& function_of)
    {
        if (expression.kind == Expression::Kind::FUNCTION_TERM)
            expression.function_term.function = function_of[expression.function_term.function.index];
        for (auto& arg : expression.args)
            remap_expression(arg, function_of);
    }

    void check_stratification()
    {
        // Pointers into m_domain->axioms, which must not grow while they are in use.
        std::vector<const AxiomSchema*> axioms;
        for (const auto& axiom : m_domain->axioms)
            axioms.push_back(&axiom);
        // Position 2 is the list of derived predicates, the one that the heads of these axioms
        // index; its size is the number of predicates to stratify.
        const auto result = stratify(static_cast<std::uint32_t>(m_domain->predicates[2].size()), axioms);
        if (result.cycle_predicate)
        {
            const auto& name = m_domain->predicates[2][*result.cycle_predicate].name;
            // Reported at the first axiom with that head. This works because classify left
            // m_axiom_locations parallel to m_domain->axioms.
            for (std::size_t i = 0; i < m_domain->axioms.size(); ++i)
                if (m_domain->axioms[i].head == *result.cycle_predicate)
                    m_source.fail(*m_axiom_locations[i], fmt::format("derived predicate '{}' depends negatively on itself: the axioms cannot be stratified", name));
        }
    }

    // A view only: the caller keeps the text alive until read() has returned.
    std::string_view m_text;
    // Modified through this pointer while reading, then handed out as pointer to const.
    std::shared_ptr<Domain> m_domain = std::make_shared<Domain>();
    // Grows only at the end, so an index once given out stays valid; references into it may not
    // survive a new declaration.
    std::vector<Declaration> m_declarations;
    std::unordered_map<std::string, std::uint32_t> m_declaration_by_name;
    /// Declarations of the 'either' types, not yet in `m_declaration_by_name`.
    std::vector<std::uint32_t> m_unnamed_declarations;
    std::vector<Declaration> m_functions;
    std::unordered_map<std::string, std::uint32_t> m_function_by_name;
    // Heads and literals hold declaration indices here; classify remaps the axioms and moves them
    // into the domain.
    std::vector<AxiomSchema> m_axioms;
    // Parallel to m_axioms while reading, then to m_domain->axioms once classify has run.
    std::vector<const SExpr*> m_axiom_locations;
};
}

// The reader lives for this one expression, so `text` outlasts the view it holds.
std::shared_ptr<const Domain> parse_domain(std::string_view text, const std::string& source) { return DomainReader(text, source).read(); }
}
