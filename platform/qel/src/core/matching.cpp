/*
 * Enumerates the bindings that satisfy a list of literals by backtracking search. Each step takes
 * the first positive literal that still has an unbound variable, tries the true atoms of its
 * predicate and recurses; variables left over are tried with every object. One binding vector is
 * changed in place throughout, and a trail records what each level bound so that it can be undone.
 * A literal is tested as soon as its last variable is bound, which cuts off failing branches
 * early.
 */
#include "core/matching.hpp"

#include <algorithm>

namespace qel::core
{
namespace
{
// Holds references to the layer, the truth sets and the visitor and a view of the literals, so all
// of them must outlive the search.
class Matcher
{
public:
    Matcher(const TaskLayer& layer, std::span<const LiteralSchema> literals, const Truth& truth, const std::function<void(const std::vector<std::uint32_t>&)>& visit) :
        m_layer(layer), m_literals(literals), m_truth(truth), m_visit(visit)
    {
        // Static literals first: they are exact and usually the most selective.
        for (std::uint32_t i = 0; i < literals.size(); ++i)
            if (literals[i].positive && literals[i].atom.predicate.kind == PredicateKind::STATIC)
                m_drivers.push_back(i);
        // Negative literals are not drivers; they can only reject. For a fluent, a static, a
        // negated and a derived literal, in that order, the drivers are 1, 0, 3.
        for (std::uint32_t i = 0; i < literals.size(); ++i)
            if (literals[i].positive && literals[i].atom.predicate.kind != PredicateKind::STATIC)
                m_drivers.push_back(i);
    }

    void run(std::vector<std::uint32_t>& binding)
    {
        // Checks the caller's binding in full, because the later checks look just at literals with
        // newly bound variables. Literals without variables are tested here and nowhere else.
        if (consistent(binding))
            extend(binding);
    }

private:
    // Yields unbound for a variable without a value, so callers test bound first where they need
    // an object.
    std::uint32_t object_of(const TermRef& term, const std::vector<std::uint32_t>& binding) const { return term.is_variable ? binding[term.value] : term.value; }

    bool bound(const LiteralSchema& literal, const std::vector<std::uint32_t>& binding) const
    {
        for (const auto& term : literal.atom.terms)
            if (object_of(term, binding) == unbound)
                return false;
        return true;
    }

    bool literal_holds(const LiteralSchema& literal, const std::vector<std::uint32_t>& binding) const
    {
        const auto kind = literal.atom.predicate.kind;
        // For a kind whose set is not exact, a negative literal counts as satisfied.
        if (!literal.positive && !m_truth.check_negative[static_cast<int>(kind)])
            return true;
        m_objects.clear();
        for (const auto& term : literal.atom.terms)
            m_objects.push_back(object_of(term, binding));
        // An atom that the table does not contain is false: it fails a positive literal and
        // satisfies a negative one.
        const auto atom = m_layer.atoms(kind).find(literal.atom.predicate.index, m_objects);
        const bool is_true = atom && m_truth.holds(kind, *atom);
        return is_true == literal.positive;
    }

    /// Every literal whose terms are all bound holds.
    bool consistent(const std::vector<std::uint32_t>& binding) const
    {
        for (const auto& literal : m_literals)
            if (bound(literal, binding) && !literal_holds(literal, binding))
                return false;
        return true;
    }

    static bool mentions(const LiteralSchema& literal, std::span<const std::uint32_t> variables)
    {
        // The is_variable test matters because objects and variables share a number range: object
        // 2 must not pass for variable 2.
        for (const auto& term : literal.atom.terms)
            if (term.is_variable && std::ranges::find(variables, term.value) != variables.end())
                return true;
        return false;
    }

    /// `consistent` after binding `newly_bound` in a consistent binding: only
    /// the literals those variables completed can fail, and not `matched`,
    /// whose atom was taken from the true ones.
    bool still_consistent(const std::vector<std::uint32_t>& binding, std::span<const std::uint32_t> newly_bound, const LiteralSchema* matched) const
    {
        // Compared by address, so an equal literal elsewhere in the list is still tested.
        for (const auto& literal : m_literals)
            if (&literal != matched && mentions(literal, newly_bound) && bound(literal, binding) && !literal_holds(literal, binding))
                return false;
        return true;
    }

    void extend(std::vector<std::uint32_t>& binding)
    {
        for (const auto driver : m_drivers)
        {
            const auto& literal = m_literals[driver];
            // A fully bound literal was already tested when its last variable got a value, so it
            // has nothing left to contribute.
            if (bound(literal, binding))
                continue;
            const auto kind = literal.atom.predicate.kind;
            const auto& table = m_layer.atoms(kind);
            const auto& candidates = table.of_symbol(literal.atom.predicate.index);
            // This level's bindings sit on the trail above `mark`; deeper
            // levels take theirs off again before they return.
            const auto mark = m_trail.size();
            for (std::size_t c = 0; c < candidates.size(); ++c)
            {
                const auto atom = candidates[c];
                // The candidates are all atoms of the predicate in the table, whether or not they
                // are true in the current sets.
                if (!m_truth.holds(kind, atom))
                    continue;
                if (unify(literal, table.row(atom).objects, binding) && still_consistent(binding, std::span(m_trail).subspan(mark), &literal))
                    extend(binding);
                // Runs after a failed unify too, since that may have bound some variables before
                // the mismatch.
                for (auto entry = mark; entry < m_trail.size(); ++entry)
                    binding[m_trail[entry]] = unbound;
                m_trail.resize(mark);
            }
            // The recursion handles the remaining drivers; going on with the loop here would visit
            // the same bindings again.
            return;
        }
        // Variables that no positive literal binds range over all objects.
        for (std::uint32_t variable = 0; variable < binding.size(); ++variable)
        {
            if (binding[variable] != unbound)
                continue;
            for (std::uint32_t object = 0; object < m_layer.num_objects(); ++object)
            {
                binding[variable] = object;
                // All positive literals are bound by now, so only negative ones can fail on this
                // variable. There is no matched literal to exempt.
                if (still_consistent(binding, std::span(&variable, 1), nullptr))
                    extend(binding);
            }
            binding[variable] = unbound;
            // Further unbound variables are the recursion's work: two free variables over 3
            // objects give up to 9 visits.
            return;
        }
        // The visitor sees the working vector itself, which is changed again after it returns, so
        // it must copy what it wants to keep. Without variables it is called once if the literals
        // hold.
        m_visit(binding);
    }

    /// Binds the literal's unbound variables to `objects`, pushing them on the trail.
    bool unify(const LiteralSchema& literal, const std::vector<std::uint32_t>& objects, std::vector<std::uint32_t>& binding)
    {
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            const auto& term = literal.atom.terms[i];
            if (!term.is_variable)
            {
                if (term.value != objects[i])
                    return false;
                continue;
            }
            // A repeated variable must meet the same object each time: terms x, x against objects
            // 1, 2 bind x to 1 and then fail, leaving x on the trail for the caller to reset.
            auto& slot = binding[term.value];
            if (slot == unbound)
            {
                slot = objects[i];
                m_trail.push_back(term.value);
            }
            else if (slot != objects[i])
            {
                return false;
            }
        }
        return true;
    }

    const TaskLayer& m_layer;
    std::span<const LiteralSchema> m_literals;
    const Truth& m_truth;
    const std::function<void(const std::vector<std::uint32_t>&)>& m_visit;
    std::vector<std::uint32_t> m_drivers;
    // Scratch space of literal_holds, kept as a member to reuse its memory.
    mutable std::vector<std::uint32_t> m_objects;
    // Variables bound by unify, in order; each level of extend owns the part from its mark
    // upwards.
    std::vector<std::uint32_t> m_trail;
};
}

void for_each_binding(const TaskLayer& layer,
                      std::uint32_t num_variables,
                      std::span<const LiteralSchema> literals,
                      std::vector<std::uint32_t> binding,
                      const Truth& truth,
                      const std::function<void(const std::vector<std::uint32_t>&)>& visit)
{
    // The search writes to its own copy of the binding. Missing entries become unbound: one value
    // 4 with three variables gives 4, unbound, unbound.
    binding.resize(num_variables, unbound);
    Matcher(layer, literals, truth, visit).run(binding);
}
}
