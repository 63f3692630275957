#include "kr/dl/grammar/factory.hpp"

#include "kr/dl/grammar/errors.hpp"
#include "kr/name_text.hpp"
#include "qel/formalism/repository.hpp"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace talvo::kr::dl::grammar
{

namespace
{
using qel::formalism::DerivedTag;
using qel::formalism::FluentTag;
using qel::formalism::Predicate;
using qel::formalism::StaticTag;

/// The alternatives of the rules of a description, each rule printed on its
/// own line as grammars print, so that a description reads as the text of
/// the grammar made from it.
class Description
{
public:
    void rule(std::string_view non_terminal, const std::vector<std::string>& alternatives)
    {
        if (!alternatives.empty())
        {
            fmt::format_to(std::back_inserter(m_text), "    ({} ({}))\n", non_terminal, fmt::join(alternatives, " or "));
        }
    }

    std::string text() const { return "(\n" + m_text + ")\n"; }

private:
    std::string m_text;
};

/// The atoms of the domain's predicates of one arity: every predicate's
/// state atom, and the goal atom of every fluent and derived one.
class Atoms
{
public:
    Atoms(const DomainView& domain, std::uint32_t arity, std::string_view category_prefix, std::string_view polarity) :
        m_domain(domain),
        m_arity(arity),
        m_prefix(category_prefix),
        m_polarity(polarity)
    {
        const auto& record = domain.get_data();
        add<StaticTag>(record.static_predicates, false);
        add<FluentTag>(record.fluent_predicates, true);
        add<DerivedTag>(record.derived_predicates, true);
    }

    const std::vector<std::string>& alternatives() const noexcept { return m_alternatives; }

private:
    template<typename S, typename List>
    void add(const List& predicates, bool with_goal)
    {
        for (const auto index : predicates)
        {
            const auto& predicate = qel::formalism::Repository::lookup<Predicate<S>>(&m_domain.get_repository(), index.value);
            if (predicate.arity != m_arity)
            {
                continue;
            }
            m_alternatives.push_back(fmt::format("{}_atomic_state {}{}", m_prefix, QuotedName { predicate.name.view() }, m_polarity));
            if (with_goal)
            {
                m_alternatives.push_back(fmt::format("{}_atomic_goal {} true", m_prefix, QuotedName { predicate.name.view() }));
            }
        }
    }

    const DomainView& m_domain;
    std::uint32_t m_arity;
    std::string_view m_prefix;
    std::string_view m_polarity;
    std::vector<std::string> m_alternatives;
};
}

GrammarView<BaseFamilyTag> GrammarFactory::create(GrammarSpecification specification, DomainView domain, BasicConstructorRepository<BaseFamilyTag>& repository)
{
    switch (specification)
    {
        case GrammarSpecification::FEROLT_ET_AL_AAAI2021:
            return create_ferolt_et_al_aaai2021(domain, repository);
    }
    throw_unknown_grammar_specification();
}

std::string GrammarFactory::create_description(GrammarSpecification specification, DomainView domain)
{
    switch (specification)
    {
        case GrammarSpecification::FEROLT_ET_AL_AAAI2021:
            return create_ferolt_et_al_aaai2021_description(domain);
    }
    throw_unknown_grammar_specification();
}

GrammarView<BaseFamilyTag> GrammarFactory::create_ferolt_et_al_aaai2021(DomainView domain, BasicConstructorRepository<BaseFamilyTag>& repository)
{
    return parse_grammar(create_ferolt_et_al_aaai2021_description(domain), domain, repository);
}

// Primitive concepts and roles from the predicates; concepts close under
// negation, intersection, existential, universal and counting restriction;
// roles are the primitive ones, their inverses and their transitive
// closures; booleans test atoms and emptiness; numericals count and measure
// distances.
std::string GrammarFactory::create_ferolt_et_al_aaai2021_description(DomainView domain)
{
    Description description;
    description.rule("concept",
                     { "concept_primitive",
                       "c_top",
                       "c_bot",
                       "c_not concept",
                       "c_and concept concept",
                       "c_some role concept",
                       "c_all role concept",
                       "c_at_least 2 role concept" });
    description.rule("concept_primitive", Atoms(domain, 1, "c", "").alternatives());
    description.rule("role",
                     { "role_primitive",
                       "r_inverse role_primitive",
                       "r_transitive_closure role_primitive",
                       "r_transitive_closure (r_inverse role_primitive)" });
    description.rule("role_primitive", Atoms(domain, 2, "r", "").alternatives());
    auto booleans = Atoms(domain, 0, "b", " true").alternatives();
    booleans.insert(booleans.end(), { "b_nonempty concept", "b_nonempty role" });
    description.rule("boolean", booleans);
    description.rule("numerical", { "n_count concept", "n_count role", "n_distance concept role concept" });
    return description.text();
}

}
