#pragma once

// Reading interned denotations through their views: the words of a concept,
// the rows of a role, the objects and pairs they hold, and their texts
// ("concept{0, 3, 7}", "role{(0, 1), (2, 0)}", "true", "4294967295").

#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/dl/semantics/denotation_words.hpp"
#include "kr/dl/semantics/errors.hpp"
#include "qel/formalism/repository.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

namespace talvo::kr::dl::semantics
{

/// The view of a planning object, bound to the layer that holds it.
using ObjectView = zub::View<zub::Index<zub::formalism::Object<qel::formalism::ObjectTag>>, qel::formalism::Repository>;

/// The object of index `object`, found from `planning` outwards;
/// std::out_of_range "Symbol index not found in any repository layer." when
/// no layer holds it.
inline ObjectView resolve_object(const qel::formalism::Repository* planning, std::uint64_t object)
{
    using Object = zub::formalism::Object<qel::formalism::ObjectTag>;
    const zub::Index<Object> index(static_cast<std::uint32_t>(object));
    return ObjectView(qel::formalism::Repository::find_layer<Object>(planning, index.value), index);
}

/// The object that member `object` of a concept or role denotation of
/// `repository` names, found from the repository's object layer outwards.
/// Of a repository that served several tasks only the planning repository's
/// own objects (the domain's constants) resolve; any other member raises
/// `throw_members_of_several_tasks`. std::out_of_range "Symbol index not
/// found in any repository layer." when no layer holds it.
inline ObjectView resolve_member(const DenotationRepository& repository, std::uint64_t object)
{
    using Object = zub::formalism::Object<qel::formalism::ObjectTag>;
    if (repository.serves_several_tasks())
    {
        bool planning_holds = false;
        for (const auto* layer = repository.get_planning_repository().get(); layer != nullptr && !planning_holds; layer = layer->get_parent())
        {
            planning_holds = layer->get_store<Object>().holds(static_cast<std::uint32_t>(object));
        }
        if (!planning_holds)
        {
            throw_members_of_several_tasks();
        }
    }
    return resolve_object(repository.get_object_layer(), object);
}

/// The n bits of an interned concept (no words for n = 0).
inline zub::ConstBitsetSpan concept_bits(const DenotationView<ConceptTag>& view)
{
    const auto& record = view.get_data();
    return { view.get_repository().get_words(record.words).data(), record.size };
}

/// The n rows of an interned role.
inline ConstRoleRows role_rows(const DenotationView<RoleTag>& view)
{
    const auto& record = view.get_data();
    return { view.get_repository().get_words(record.words).data(), record.size };
}

/// The members of a concept in ascending order, as objects resolved by
/// `resolve_member`. The end has the position `npos`.
class ConceptIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ObjectView;
    using difference_type = std::ptrdiff_t;

    ConceptIterator(zub::ConstBitsetSpan bits, const DenotationRepository& repository, std::uint64_t position) noexcept :
        m_bits(bits),
        m_repository(&repository),
        m_position(position)
    {
    }

    ObjectView operator*() const { return resolve_member(*m_repository, m_position); }
    ConceptIterator& operator++() noexcept
    {
        m_position = m_bits.find_next(m_position);
        return *this;
    }

    friend bool operator==(const ConceptIterator& lhs, const ConceptIterator& rhs) noexcept
    {
        return lhs.m_bits.data() == rhs.m_bits.data() && lhs.m_position == rhs.m_position;
    }

private:
    zub::ConstBitsetSpan m_bits;
    const DenotationRepository* m_repository;
    std::uint64_t m_position;
};

/// The pairs of a role in row-major order, as pairs of objects resolved by
/// `resolve_member`. The end has row and column `npos`.
class RoleIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::pair<ObjectView, ObjectView>;
    using difference_type = std::ptrdiff_t;
    static constexpr std::uint64_t npos = zub::ConstBitsetSpan::npos;

    /// At the first pair from row `row` on (`npos` rows give the end).
    RoleIterator(ConstRoleRows rows, const DenotationRepository& repository, std::uint64_t row) noexcept : m_rows(rows), m_repository(&repository), m_row(row)
    {
        settle(m_row == npos ? npos : m_rows.row(m_row).find_first());
    }

    value_type operator*() const { return { resolve_member(*m_repository, m_row), resolve_member(*m_repository, m_column) }; }

    RoleIterator& operator++() noexcept
    {
        settle(m_rows.row(m_row).find_next(m_column));
        return *this;
    }

    friend bool operator==(const RoleIterator& lhs, const RoleIterator& rhs) noexcept
    {
        return lhs.m_rows.data() == rhs.m_rows.data() && lhs.m_row == rhs.m_row && lhs.m_column == rhs.m_column;
    }

private:
    /// Stops at column `column` of the current row, or at the first pair of a
    /// later row, or at the end.
    void settle(std::uint64_t column) noexcept
    {
        while (m_row != npos && column == npos)
        {
            if (++m_row >= m_rows.size())
            {
                m_row = npos;
                break;
            }
            column = m_rows.row(m_row).find_first();
        }
        m_column = m_row == npos ? npos : column;
    }

    ConstRoleRows m_rows;
    const DenotationRepository* m_repository;
    std::uint64_t m_row;
    std::uint64_t m_column = npos;
};

inline ConceptIterator begin(const DenotationView<ConceptTag>& view)
{
    const auto bits = concept_bits(view);
    return { bits, view.get_repository(), bits.find_first() };
}
inline ConceptIterator end(const DenotationView<ConceptTag>& view)
{
    return { concept_bits(view), view.get_repository(), zub::ConstBitsetSpan::npos };
}

inline RoleIterator begin(const DenotationView<RoleTag>& view)
{
    const auto rows = role_rows(view);
    return { rows, view.get_repository(), rows.size() == 0 ? RoleIterator::npos : 0 };
}
inline RoleIterator end(const DenotationView<RoleTag>& view)
{
    return { role_rows(view), view.get_repository(), RoleIterator::npos };
}

/// The text of a denotation: "true"/"false", the number in decimal,
/// "concept{...}" with the member positions, "role{(a, b), ...}" with the
/// pairs of positions in the order of the role iteration. No object is
/// resolved, so printing cannot fail on the objects.
template<typename C>
std::string to_string(const DenotationView<C>& view)
{
    if constexpr (std::is_same_v<C, BooleanTag>)
    {
        return view.get_data().value ? "true" : "false";
    }
    else if constexpr (std::is_same_v<C, NumericalTag>)
    {
        return fmt::format("{}", view.get_data().value);
    }
    else if constexpr (std::is_same_v<C, ConceptTag>)
    {
        std::string text = "concept{";
        const char* separator = "";
        for_each_member(concept_bits(view),
                        [&](std::uint64_t position)
                        {
                            fmt::format_to(std::back_inserter(text), "{}{}", separator, position);
                            separator = ", ";
                        });
        return text + "}";
    }
    else
    {
        std::string text = "role{";
        const char* separator = "";
        const auto rows = role_rows(view);
        for (std::uint64_t row = 0; row < rows.size(); ++row)
        {
            for_each_member(rows.row(row),
                            [&](std::uint64_t column)
                            {
                                fmt::format_to(std::back_inserter(text), "{}({}, {})", separator, row, column);
                                separator = ", ";
                            });
        }
        return text + "}";
    }
}

}

template<typename C>
struct fmt::formatter<talvo::kr::dl::semantics::DenotationView<C>> : fmt::formatter<std::string_view>
{
    auto format(const talvo::kr::dl::semantics::DenotationView<C>& view, format_context& context) const
    {
        return fmt::formatter<std::string_view>::format(talvo::kr::dl::semantics::to_string(view), context);
    }
};
