// The kr stand-in's reader of Ext constructors where Python cannot reach: the
// declaration scope that the caller hands in, which alone decides what the
// reference kinds name.

#include "error_text.hpp"
#include "kr/dl/text_form.hpp"
#include "kr/semantic_error.hpp"
#include "qel/formalism/repository.hpp"
#include "reader/declaration_scope.hpp"
#include "reader/interner.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

namespace ext_constructor_reader_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using E = ExtFamilyTag;

template<typename D>
zub::Index<D> declare(BasicConstructorRepository<E>& repository, const std::string& name, std::uint32_t identifier)
{
    zub::Data<D> record;
    record.name = zub::String(name);
    record.identifier = typename DeclarationTraits<D>::Identifier(identifier);
    return repository.get_or_create(record).first;
}

struct ExtConstructorReader : testing::Test
{
    std::shared_ptr<qel::formalism::Repository> layer = std::make_shared<qel::formalism::Repository>(1);
    BasicConstructorRepository<E> repository { layer, 0 };

    std::string read(const std::string& text, const DeclarationScope<E>& scope)
    {
        return std::visit([](const auto& view) { return fmt::format("{}", view); }, parse_constructor(text, repository, *layer, scope));
    }
};
}

TEST_F(ExtConstructorReader, NamesResolveThroughTheScopeAlone)
{
    const auto stored = declare<Register<ConceptTag>>(repository, "stored", 0);
    const auto local = declare<Register<ConceptTag>>(repository, "local", 1);

    // A module's scope may call its declarations by names of its own.
    DeclarationScope<E> scope;
    scope.add("x", local);
    EXPECT_EQ(read("(c_register x)", scope), "(c_register local)");
    EXPECT_EQ(message_of<UndefinedSymbolError>([&] { read("(c_register stored)", scope); }), "Undefined concept register 'stored'.");
    EXPECT_EQ(message_of<UndefinedSymbolError>([&] { read("(c_argument x)", scope); }), "Undefined concept argument 'x'.");

    // One declaration added twice is no ambiguity; two are.
    scope.add("x", local);
    EXPECT_EQ(read("(c_register x)", scope), "(c_register local)");
    scope.add("x", stored);
    EXPECT_EQ(message_of<DuplicateDefinitionError>([&] { read("(c_not (c_register x))", scope); }), "Ambiguous concept register 'x': declared more than once.");

    // Without a scope no declaration can be named; the reader never interns one.
    EXPECT_THROW(parse_constructor("(c_register stored)", repository), UndefinedSymbolError);
    EXPECT_EQ(repository.get_table<Register<ConceptTag>>().size(), 2U);
}

TEST_F(ExtConstructorReader, TheRepositoryScopeHoldsEveryStoredDeclaration)
{
    declare<Argument<BooleanTag>>(repository, "flag", 0);
    declare<Argument<NumericalTag>>(repository, "flag", 3);
    declare<Register<RoleTag>>(repository, "a\nb", 2);
    const auto scope = scope_of_repository(repository);
    EXPECT_EQ(read("(b_argument flag)", scope), "(b_argument flag)");
    EXPECT_EQ(read("(n_argument \"flag\")", scope), "(n_argument flag)");
    EXPECT_EQ(read("(n_count (r_register \"a\\nb\"))", scope), "(n_count (r_register \"a\\nb\"))");
    EXPECT_THROW(read("(r_argument flag)", scope), UndefinedSymbolError);
}
}
