/*
 * Turns the text of a PDDL problem into a core::Problem bound to an already parsed domain.
 * parse_problem makes one ProblemReader and calls read(), which first notes where the sections are
 * and then handles them in a fixed order, whatever their order in the text: objects, implicit
 * atoms, initial state, goal, metric. Conditions and expressions are read by the SchemaReader
 * base, which calls back into this class to resolve names and to store derived predicates and
 * axioms. The steps share m_problem, which they fill, and m_object_by_name, which must be complete
 * before a later section names an object.
 */
#include "pddl/parser.hpp"
#include "pddl/schema_reader.hpp"

namespace qel::pddl
{
using namespace core;

namespace
{
class ProblemReader : public SchemaReader<ProblemReader>
{
    // The base reaches the hooks below by casting itself to this class, and they are private, so
    // it needs friendship.
    friend class SchemaReader<ProblemReader>;

public:
    // Keeps only a view of `text`, whose characters must stay alive until read() has returned.
    ProblemReader(std::shared_ptr<const Domain> domain, std::string_view text, const std::string& source_name) :
        SchemaReader(source_name), m_text(text), m_domain(std::move(domain))
    {
    }

    // To be called once per reader: it returns m_problem itself, not a copy, so a second call
    // would append to the problem already handed out.
    std::shared_ptr<const Problem> read()
    {
        // Must stay alive for the whole method, as the section pointers below point into its tree.
        const auto document = read_definition(m_text, "problem", m_problem->name);
        m_problem->source = m_source.name;
        m_problem->domain = m_domain;
        // Constants take the first object numbers in the domain's order, and declared objects
        // follow: with 2 constants, the first declared object gets number 2.
        m_problem->objects = m_domain->constants;
        m_problem->object_types = m_domain->constant_types;
        for (std::uint32_t i = 0; i < m_problem->objects.size(); ++i)
            m_object_by_name.emplace(m_problem->objects[i], i);

        const SExpr* objects = nullptr;
        const SExpr* init = nullptr;
        const SExpr* goal = nullptr;
        const SExpr* metric = nullptr;
        // Items 0 and 1 are 'define' and '(problem NAME)', which read_definition has checked.
        // Sections are only noted here, so that a goal written before the objects can still name
        // them.
        for (std::size_t i = 2; i < document.root().items.size(); ++i)
        {
            const auto& section = document.root().items[i];
            if (!section.is_list || section.items.empty() || !section.items[0].is_symbol())
                m_source.fail(section, "expected a problem section such as '(:init ...)'");
            const auto& keyword = section.items[0].symbol;
            if (keyword == ":domain")
            {
                if (section.items.size() != 2 || !section.items[1].is_symbol(m_domain->name))
                    m_source.fail(section, fmt::format("the problem is not for domain '{}'", m_domain->name));
            }
            else if (keyword == ":requirements")
                continue;
            else if (keyword == ":objects")
                objects = &section;
            else if (keyword == ":init")
                init = &section;
            else if (keyword == ":goal")
                goal = &section;
            else if (keyword == ":metric")
                metric = &section;
            else
                m_source.fail(section.items[0], fmt::format("unknown problem section '{}'", keyword));
        }
        if (!goal)
            m_source.fail(document.root(), "the problem has no ':goal'");
        if (objects)
            read_objects(*objects);
        // Has to follow read_objects, since it walks the objects known so far, and runs without an
        // ':objects' section too, because the constants need these atoms as well.
        add_implicit_atoms();
        if (init)
            read_init(*init);
        read_goal(*goal);
        if (metric)
            read_metric(*metric);
        return m_problem;
    }

private:
    void read_objects(const SExpr& section)
    {
        // Item 0 is the keyword ':objects', so the typed list starts at item 1.
        for (const auto& entry : parse_typed_list(m_source, section.items, 1))
        {
            if (!entry.name->is_symbol() || is_variable(*entry.name))
                m_source.fail(*entry.name, "expected an object name");
            // The map already holds the constants, so this one lookup catches both a repeated
            // object and one that reuses a constant's name.
            if (m_object_by_name.contains(entry.name->symbol))
                m_source.fail(*entry.name, fmt::format("object '{}' is declared twice or is a constant", entry.name->symbol));
            const auto type = find_object_type(entry.type);
            // The number is the size before the push. The map, `objects` and `object_types` must
            // grow together, since the number indexes both vectors.
            m_object_by_name.emplace(entry.name->symbol, static_cast<std::uint32_t>(m_problem->objects.size()));
            m_problem->objects.push_back(entry.name->symbol);
            m_problem->object_types.push_back(type);
        }
    }

    /// Every object belongs to its type, the supertypes and the 'either' types
    /// that name one of them, and equals itself.
    void add_implicit_atoms()
    {
        for (std::uint32_t object = 0; object < m_problem->objects.size(); ++object)
        {
            const auto type = m_problem->object_types[object];
            // Type 0 is the implicit "object". It gets no atom here, just as add_type_literals
            // writes no literal for it.
            if (type == 0)
                continue;
            // A copy, because the loop below extends the list and the domain must stay unchanged.
            auto types = m_domain->types[type].ancestors;
            types.insert(types.begin(), type);
            for (std::uint32_t t = 0; t < m_domain->types.size(); ++t)
            {
                const auto& members = m_domain->types[t].members;
                // A type with an empty member list never matches. For example, an object of type
                // truck with ancestor vehicle also belongs to '(either boat vehicle)', since
                // vehicle is among its types.
                if (std::ranges::any_of(members, [&](std::uint32_t member) { return std::ranges::find(types, member) != types.end(); }))
                    types.push_back(t);
            }
            for (const auto t : types)
                m_problem->initial_atoms.push_back(InitialAtom { PredicateRef { PredicateKind::STATIC, *m_domain->types[t].predicate }, { object } });
        }
        // A loop of its own, because the one above skips objects of type 0, which equal themselves
        // too. Three objects give the atoms (0, 0), (1, 1) and (2, 2).
        for (std::uint32_t object = 0; object < m_problem->objects.size(); ++object)
            m_problem->initial_atoms.push_back(InitialAtom { PredicateRef { PredicateKind::STATIC, m_domain->equality_predicate }, { object, object } });
    }

    // Gives the object's index in `objects`. Serves the initial state directly, and the goal and
    // the metric through resolve_object.
    std::uint32_t find_object(const SExpr& node) const
    {
        if (!node.is_symbol() || is_variable(node))
            m_source.fail(node, "expected an object name");
        const auto it = m_object_by_name.find(node.symbol);
        if (it == m_object_by_name.end())
            m_source.fail(node, fmt::format("undefined object '{}'", node.symbol));
        return it->second;
    }

    void read_init(const SExpr& section)
    {
        for (std::size_t i = 1; i < section.items.size(); ++i)
        {
            const auto& entry = section.items[i];
            if (!entry.is_list || entry.items.empty() || !entry.items[0].is_symbol())
                m_source.fail(entry, "expected an initial atom or '(= (FUNCTION ...) NUMBER)'");
            // Only a list as the first operand makes this a function value. An entry such as '(= a
            // b)' goes on to the predicate lookup below.
            if (entry.items[0].is_symbol("=") && entry.items.size() == 3 && entry.items[1].is_list)
            {
                const auto& term = entry.items[1];
                if (term.items.empty() || !term.items[0].is_symbol())
                    m_source.fail(term, "expected a function term");
                const auto function = m_domain->function_by_name.find(term.items[0].symbol);
                if (function == m_domain->function_by_name.end())
                    m_source.fail(term.items[0], fmt::format("undefined function '{}'", term.items[0].symbol));
                // Functions are grouped by kind, so an index means something only together with
                // its kind.
                const auto arity = m_domain->functions[static_cast<int>(function->second.kind)][function->second.index].arity;
                // The item count includes the function's name: '(distance a b)' has 3 items and 2
                // arguments.
                if (term.items.size() - 1 != arity)
                    m_source.fail(term, fmt::format("function '{}' takes {} argument(s) but {} were given", term.items[0].symbol, arity, term.items.size() - 1));
                InitialValue value;
                value.function = function->second;
                value.location = Location { entry.line, entry.column };
                for (std::size_t j = 1; j < term.items.size(); ++j)
                    value.objects.push_back(find_object(term.items[j]));
                // Takes a literal only, not an expression: '-2.5' is accepted, '(- 2.5)' is
                // refused.
                const auto number = parse_number(entry.items[2]);
                if (!number)
                    m_source.fail(entry.items[2], "expected a number");
                value.value = *number;
                m_problem->initial_values.push_back(std::move(value));
                continue;
            }
            const auto predicate = m_domain->predicate_by_name.find(entry.items[0].symbol);
            if (predicate == m_domain->predicate_by_name.end())
                m_source.fail(entry.items[0], fmt::format("undefined predicate '{}'", entry.items[0].symbol));
            // Derived atoms follow from axioms, so the initial state may not state them.
            if (predicate->second.kind == PredicateKind::DERIVED)
                m_source.fail(entry, fmt::format("derived predicate '{}' cannot be initialized", entry.items[0].symbol));
            const auto arity = m_domain->predicates[static_cast<int>(predicate->second.kind)][predicate->second.index].arity;
            if (entry.items.size() - 1 != arity)
                m_source.fail(entry, fmt::format("predicate '{}' takes {} argument(s) but {} were given", entry.items[0].symbol, arity, entry.items.size() - 1));
            InitialAtom atom { predicate->second, {} };
            for (std::size_t j = 1; j < entry.items.size(); ++j)
                atom.objects.push_back(find_object(entry.items[j]));
            // Appended after the implicit atoms in text order, with no check for duplicates: an
            // atom written twice is stored twice.
            m_problem->initial_atoms.push_back(std::move(atom));
        }
    }

    /// A goal with quantifiers or disjunctions holds when a derived atom of the
    /// task does; its axioms carry the quantified variables.
    void read_goal(const SExpr& section)
    {
        if (section.items.size() != 2)
            m_source.fail(section, "expected '(:goal CONDITION)'");
        std::vector<std::string> variables;
        // The scope refers to `variables`, so read_condition adds the existential variables of the
        // goal to it.
        Scope scope { variables, {} };
        auto disjuncts = read_condition(section.items[1], scope);
        // '(and (p a) (q b))' is one disjunct without variables and becomes the goal as it is.
        // '(or (p a) (q b))' gives two disjuncts and '(exists (?x) (p ?x))' leaves a variable, so
        // both need the derived atom. A 'forall' alone stays here, since its variables move into
        // the axioms of its own derived predicate.
        if (disjuncts.size() == 1 && variables.empty())
        {
            m_problem->goal = std::move(disjuncts.front());
            return;
        }
        const auto head = compile_predicate("goal", 0);
        // One axiom per disjunct, all with the same head, so any of them suffices. Each gets the
        // full variable list, which add_axiom then trims: in '(or (exists (?x) (p ?x)) (exists
        // (?y) (q ?y)))' the second axiom keeps only ?y, renumbered from 1 to 0. An empty '(or)'
        // adds no axiom.
        for (auto& disjunct : disjuncts)
            add_axiom(AxiomSchema { head.index, {}, variables, std::move(disjunct) }, section);
        m_problem->goal.literals.push_back(LiteralSchema { AtomSchema { head, {} }, true });
    }

    void read_metric(const SExpr& section)
    {
        if (section.items.size() != 3 || !(section.items[1].is_symbol("minimize") || section.items[1].is_symbol("maximize")))
            m_source.fail(section, "expected '(:metric minimize|maximize EXPRESSION)'");
        Metric metric;
        metric.direction = section.items[1].is_symbol("minimize") ? formalism::OptimizationDirection::MINIMIZE : formalism::OptimizationDirection::MAXIMIZE;
        // With no variables in scope, read_term refuses any variable in the metric as undefined.
        std::vector<std::string> no_variables;
        metric.expression = read_expression(section.items[2], Scope { no_variables, {} });
        m_problem->metric = std::move(metric);
    }

    // ---------------------------------------------------------------- name resolution

    const Domain& domain() const { return *m_domain; }

    TermRef resolve_object(const SExpr& node) const { return TermRef { find_object(node), false }; }

    /// A problem can only name the 'either' types its domain made.
    std::uint32_t resolve_either(const std::string& name, const std::vector<std::uint32_t>&, const SExpr& at) const
    {
        // find_type builds the name from sorted members without duplicates, so '(either a b)' and
        // '(either b a)' find the same type. The member list goes unused because the domain is
        // const and can take no new type.
        const auto it = m_domain->type_by_name.find(name);
        if (it == m_domain->type_by_name.end())
            m_source.fail(at, fmt::format("the type '{}' occurs nowhere in the domain", name));
        return it->second;
    }

    std::pair<PredicateRef, std::uint32_t> resolve_predicate(const SExpr& name) const
    {
        // Looks only at the domain's names, so the text cannot refer to a predicate that
        // compile_predicate made.
        const auto it = m_domain->predicate_by_name.find(name.symbol);
        if (it == m_domain->predicate_by_name.end())
            m_source.fail(name, fmt::format("undefined predicate '{}'", name.symbol));
        return { it->second, m_domain->predicates[static_cast<int>(it->second.kind)][it->second.index].arity };
    }

    std::pair<FunctionRef, std::uint32_t> resolve_function(const SExpr& name) const
    {
        const auto it = m_domain->function_by_name.find(name.symbol);
        // Comes first to give a clearer message, and applies only where the domain has no function
        // of that name.
        if (it == m_domain->function_by_name.end() && name.symbol == "total-time")
            m_source.fail(name, "'total-time' is not supported: actions take no time");
        if (it == m_domain->function_by_name.end())
            m_source.fail(name, fmt::format("undefined function '{}'", name.symbol));
        return { it->second, m_domain->functions[static_cast<int>(it->second.kind)][it->second.index].arity };
    }

    // read_expression calls this for each function term; a problem has nothing to record.
    void on_function_read(FunctionRef) {}

    /// The task's own derived predicates are numbered after the domain's.
    PredicateRef compile_predicate(std::string name, std::uint32_t arity)
    {
        const auto taken = [&](const std::string& candidate)
        {
            return m_domain->predicate_by_name.contains(candidate)
                   || std::any_of(m_problem->derived_predicates.begin(), m_problem->derived_predicates.end(), [&](const auto& info) { return info.name == candidate; });
        };
        // With a domain predicate 'goal', the new one becomes "goal'", and "goal''" if that is
        // taken too.
        while (taken(name))
            name += "'";
        // Computed before the push below, which would shift it by one. With 3 derived predicates
        // in the domain and 1 already made here, the new index is 4.
        const auto index = static_cast<std::uint32_t>(m_domain->predicates[2].size() + m_problem->derived_predicates.size());
        m_problem->derived_predicates.push_back(PredicateInfo { std::move(name), arity });
        return PredicateRef { PredicateKind::DERIVED, index };
    }

    void add_axiom(AxiomSchema axiom, const SExpr&)
    {
        // `axiom` is a copy of its own, so trimming it leaves the caller's other axioms alone.
        drop_unused_variables(axiom);
        m_problem->axioms.push_back(std::move(axiom));
    }

    std::string_view m_text;
    std::shared_ptr<const Domain> m_domain;
    std::shared_ptr<Problem> m_problem = std::make_shared<Problem>();
    // Maps a name to its index in m_problem->objects, for constants and declared objects alike.
    std::unordered_map<std::string, std::uint32_t> m_object_by_name;
};
}

// The reader lives only for this call, while the returned problem shares ownership of the domain.
std::shared_ptr<const Problem> parse_problem(std::shared_ptr<const Domain> domain, std::string_view text, const std::string& source)
{
    return ProblemReader(std::move(domain), text, source).read();
}
}
