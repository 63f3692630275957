/*
 * Compiles the Base family's share of the interner templates: the interner class, its keyword
 * table, the three ways to parse a constructor, and one `get_or_create_base` for each record type
 * of the family's repository. A macro repeated over the positions of the repository's type list
 * produces the last group.
 */
#include "reader/created_records.hpp"
#include "reader/interner_definitions.hpp"

#include <boost/preprocessor/repetition/repeat.hpp>

namespace talvo::kr::dl
{

template<typename T>
std::pair<zub::Index<T>, bool> get_or_create_base(BasicConstructorRepository<BaseFamilyTag>& repository, zub::Data<T>& record)
{
    return repository.get_or_create(record);
}

}

/// The instantiation of `get_or_create_base` for the record type at
/// `position` of the Base family's constructor repository.
#define TALVO_KR_DL_GET_OR_CREATE_BASE(z, position, unused)                                                                              \
    template std::pair<zub::Index<zub::type_list_at_t<position, ::talvo::kr::dl::ConstructorTables<::talvo::kr::BaseFamilyTag>>>, bool> \
    talvo::kr::dl::get_or_create_base(::talvo::kr::dl::BasicConstructorRepository<::talvo::kr::BaseFamilyTag>&,                          \
                                      zub::Data<zub::type_list_at_t<position, ::talvo::kr::dl::ConstructorTables<::talvo::kr::BaseFamilyTag>>>&);

// The preprocessor cannot read the size of a type list, so the count is written out. This check
// stops the build when a record type is added or removed; change both numbers together.
static_assert(talvo::kr::dl::ConstructorTables<talvo::kr::BaseFamilyTag>::size == 53, "every record type of the Base family has its instantiation");
// Expands for positions 0 to 52, one explicit instantiation each.
BOOST_PP_REPEAT(53, TALVO_KR_DL_GET_OR_CREATE_BASE, )

namespace talvo::kr::dl
{

// This instantiates the ordinary members. Member templates such as `intern_category` are
// instantiated only for the types those members use.
template class ConstructorInterner<BaseFamilyTag>;
template reader::KeywordTable make_keyword_table<BaseFamilyTag>();
template CategoryView<BaseFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<BaseFamilyTag>&, const qel::formalism::Repository&);
template CategoryView<BaseFamilyTag> parse_constructor(std::string_view, BasicConstructorRepository<BaseFamilyTag>&);
template CategoryView<BaseFamilyTag> parse_constructor(std::string_view,
                                                       BasicConstructorRepository<BaseFamilyTag>&,
                                                       const qel::formalism::Repository&,
                                                       const DeclarationScope<BaseFamilyTag>&);

}
