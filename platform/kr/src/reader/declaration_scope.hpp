#pragma once

// The declarations (registers and arguments) that the reference kinds of a
// read constructor may name, by name: one map per declaration type of the
// family, so that a concept register and a boolean argument of one name are
// told apart by the keyword that names them. The caller of the reader fills
// it (a module's own declarations, or every declaration of a repository); the
// reader only looks names up and never interns a declaration.

#include "foundation/index.hpp"
#include "foundation/type_list.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/family_kinds.hpp"
#include "reader/errors.hpp"
#include "reader/family_keywords.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace talvo::kr::dl
{

template<typename F>
class DeclarationScope
{
public:
    /// Makes `name` stand for `declaration`. A name that two different
    /// declarations of one type are given is ambiguous and refused when used.
    template<typename D>
        requires is_declaration_v<D, F>
    void add(std::string_view name, zub::Index<D> declaration)
    {
        auto& names = std::get<Names<D>>(m_names);
        const auto [entry, inserted] = names.try_emplace(std::string(name), Entry<D> { declaration, false });
        if (!inserted && entry->second.declaration != declaration)
        {
            entry->second.ambiguous = true;
        }
    }

    /// The declaration of type D that `name` stands for. Throws
    /// `UndefinedSymbolError` when none does and `DuplicateDefinitionError`
    /// when several do, located at `location`.
    template<typename D>
        requires is_declaration_v<D, F>
    zub::Index<D> find(std::string_view name, reader::SourceLocation location, const reader::Trail& trail) const
    {
        const auto& names = std::get<Names<D>>(m_names);
        const auto entry = names.find(name);
        if (entry == names.end())
        {
            reader::throw_undefined_declaration(describe<D>(), name, location, trail);
        }
        if (entry->second.ambiguous)
        {
            reader::throw_ambiguous_declaration(describe<D>(), name, location, trail);
        }
        return entry->second.declaration;
    }

private:
    template<typename D>
    struct Entry
    {
        zub::Index<D> declaration;
        bool ambiguous;
    };
    template<typename D>
    using Names = std::map<std::string, Entry<D>, std::less<>>;

    template<typename L>
    struct NamesOf;
    template<typename... Ds>
    struct NamesOf<zub::TypeList<Ds...>>
    {
        using type = std::tuple<Names<Ds>...>;
    };

    /// "concept register", "boolean argument".
    template<typename D>
    static std::string describe()
    {
        return fmt::format("{} {}", reader::noun(reader_category_v<typename DeclarationTraits<D>::category>), DeclarationTraits<D>::kind);
    }

    typename NamesOf<typename FamilyKinds<F>::declarations>::type m_names;
};

/// The scope of every declaration stored in `repository`, each under its
/// stored name.
template<typename F>
DeclarationScope<F> scope_of_repository(const BasicConstructorRepository<F>& repository)
{
    DeclarationScope<F> scope;
    zub::for_each_type(typename FamilyKinds<F>::declarations {},
                       [&]<typename D>()
                       {
                           const auto& table = repository.template get_table<D>();
                           for (std::uint64_t position = 0; position < table.size(); ++position)
                           {
                               const auto& record = table.at(static_cast<std::uint32_t>(table.base() + position));
                               scope.add(record.name.view(), record.index);
                           }
                       });
    return scope;
}

}
