// The declarations of the Ext family and its tables where Python cannot
// reach: record hashes, the signed name order, the table list, and texts
// whose records no reader makes.

#include "error_text.hpp"
#include "foundation/hash.hpp"
#include "kr/dl/complexity.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/text_form.hpp"
#include "qel/formalism/repository.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace declarations_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using E = ExtFamilyTag;
using Repository = BasicConstructorRepository<E>;

// The identifier is built through the declaration's own type, which checks its range. A register
// record therefore needs a slot from 0 to 3 or 0xFFFFFFFF; another value throws here, before
// anything is interned.
template<typename D>
zub::Data<D> declaration(const std::string& name, std::uint32_t identifier)
{
    zub::Data<D> record;
    record.name = zub::String(name);
    record.identifier = typename DeclarationTraits<D>::Identifier(identifier);
    return record;
}

/// Interns the kind record and the category record that names it.
template<typename K>
zub::Index<CategoryHandleOf<K>> intern(Repository& repository, zub::Data<K> record)
{
    // The kind record goes in first because the category record stores its index. The result is
    // the index of the category record, which is what parents refer to.
    zub::Data<CategoryHandleOf<K>> handle;
    handle.variant = repository.get_or_create(record).first;
    return repository.get_or_create(handle).first;
}

template<typename D>
zub::Index<D> intern_declaration(Repository& repository, zub::Data<D> record)
{
    return repository.get_or_create(record).first;
}
}

TEST(ExtTables, KindsFollowTheBaseKindsAndDeclarationsTheCategoryHandles)
{
    // Ext adds a register and an argument kind to concepts and roles, and an argument kind to
    // Booleans and numericals. That gives 26 + 18 + 8 + 3 = 55 kinds, then 4 category handles (55
    // to 58), 4 arguments (59 to 62) and 2 registers (63 and 64), 65 in all.
    static_assert(ConstructorTables<E>::size == 65);
    static_assert(kind_number_v<Concept<E, NominalTag>> == 23 && kind_number_v<Concept<E, RegisterTag>> == 24);
    static_assert(kind_number_v<Concept<E, ArgumentTag<ConceptTag>>> == 25);
    static_assert(kind_number_v<Role<E, RegisterTag>> == 16 && kind_number_v<Role<E, ArgumentTag<RoleTag>>> == 17);
    static_assert(kind_number_v<Boolean<E, ArgumentTag<BooleanTag>>> == 7 && kind_number_v<Numerical<E, ArgumentTag<NumericalTag>>> == 2);
    // Roles start at 26 instead of 24, as the two new concept kinds come before them. Table
    // positions thus differ between the families, while the kind numbers of the Base kinds stay
    // the same.
    static_assert(zub::type_list_position_v<Role<E, UniversalTag>, ConstructorTables<E>> == 26);
    static_assert(zub::type_list_position_v<ConceptHandle<E>, ConstructorTables<E>> == 55);
    static_assert(zub::type_list_position_v<Argument<ConceptTag>, ConstructorTables<E>> == 59);
    static_assert(zub::type_list_position_v<Register<RoleTag>, ConstructorTables<E>> == 64);
    // Reference kinds are stored in place, declarations as images (their names).
    static_assert(zub::IndexedHashSet<Concept<E, RegisterTag>>::stores_in_place && !zub::IndexedHashSet<Argument<ConceptTag>>::stores_in_place);
}

TEST(ExtDeclarations, HashesFollowTheCompositeScheme)
{
    // An argument and a register with the same name and identifier hash alike, so the record type
    // is no part of the hash. The literal values pin the scheme: a change to the way fields are
    // combined shows up here.
    EXPECT_EQ(zub::Hash<zub::Data<Argument<ConceptTag>>> {}(declaration<Argument<ConceptTag>>("abc", 0)), 16583204867769637353ULL);
    EXPECT_EQ(zub::Hash<zub::Data<Register<RoleTag>>> {}(declaration<Register<RoleTag>>("abc", 0)), 16583204867769637353ULL);

    const auto layer = std::make_shared<qel::formalism::Repository>(1);
    const Repository first(layer, 0), second(layer, 1);
    using View = ConstructorView<Argument<ConceptTag>, E>;
    // Neither repository holds a declaration, yet the views can be hashed: the hash is made from
    // the view's identity and not from the record it points to.
    EXPECT_EQ(zub::Hash<View> {}(view_of(first, zub::Index<Argument<ConceptTag>>(0))), 511152643220ULL);
    EXPECT_EQ(zub::Hash<View> {}(view_of(second, zub::Index<Argument<ConceptTag>>(5))), 511152649662ULL);
}

TEST(ExtDeclarations, NamesOrderAsSignedBytesThenIdentifiers)
{
    using Record = zub::Data<Argument<ConceptTag>>;
    // As a signed byte 0xC3 is -61, below 'a' with 97, so the accented name comes first. Unsigned
    // bytes would compare 195 with 97 and reverse the order.
    const Record accented = declaration<Argument<ConceptTag>>("\xC3\xA9", 0), a = declaration<Argument<ConceptTag>>("a", 0);
    EXPECT_TRUE(accented < a && a > accented && three_way(accented, a) == -1);
    // The name decides before the identifier: "ab" is a prefix of "abc" and comes first although
    // its identifier 9 is larger than 0. Only equal names fall through to the identifiers, which
    // compare as unsigned numbers.
    EXPECT_TRUE(declaration<Argument<ConceptTag>>("ab", 9) < declaration<Argument<ConceptTag>>("abc", 0));
    EXPECT_TRUE(declaration<Argument<ConceptTag>>("x", 2) < declaration<Argument<ConceptTag>>("x", 0xFFFFFFFF));
    // Every byte of the name counts, a NUL included.
    EXPECT_TRUE(a < declaration<Argument<ConceptTag>>(std::string("a\0b", 3), 0));
    // The length 3 has to be given, because a string built from the bare literal would end at the
    // NUL and equal "a".
    EXPECT_FALSE(a == declaration<Argument<ConceptTag>>(std::string("a\0b", 3), 0));

    Record indexed = a;
    // The index is not part of the content, so a record with index 7 still equals one whose index
    // was never set.
    indexed.index = zub::Index<Argument<ConceptTag>>(7);
    EXPECT_TRUE(indexed == a && indexed <= a && indexed >= a && three_way(indexed, a) == 0);
}

TEST(ExtDeclarations, RegisterIdentifiersHoldASlotOrNone)
{
    // Slots run from 0 to 3, and 0xFFFFFFFF stands for no slot.
    EXPECT_EQ(RegisterIdentifier<ConceptTag>(3).value, 3U);
    EXPECT_TRUE(RegisterIdentifier<RoleTag>(0xFFFFFFFF).is_max());
    // These are the values just outside what is accepted: 4 follows the last slot, and 0xFFFFFFFE
    // comes right before the value for no slot.
    for (const std::uint32_t refused : { 4U, 0xFFFFFFFEU })
    {
        EXPECT_EQ(message_of<std::out_of_range>([&] { (void)RegisterIdentifier<ConceptTag>(refused); }), "Register identifier index is out of range.");
    }
    // Argument identifiers have no slot limit, so a number that a register refuses is kept
    // unchanged.
    EXPECT_EQ(ArgumentIdentifier<BooleanTag>(0xFFFFFFFE).value, 0xFFFFFFFEU);
}

TEST(ExtTextForm, ReferencesPrintTheDeclarationNameAsOneToken)
{
    const auto layer = std::make_shared<qel::formalism::Repository>(1);
    Repository repository(layer, 0);

    // Two registers of one name: their constructors differ but print alike,
    // the name quoted, since no bare word holds it; the declaration itself
    // prints as stored.
    zub::Data<Concept<E, RegisterTag>> first, second;
    // The identifiers 0 and 1 keep the two declarations apart; with the same one, both would
    // intern to a single record and the views would be equal.
    first.reference = intern_declaration(repository, declaration<Register<ConceptTag>>("r (\"0\")", 0));
    second.reference = intern_declaration(repository, declaration<Register<ConceptTag>>("r (\"0\")", 1));
    const auto first_view = view_of(repository, intern(repository, first));
    const auto second_view = view_of(repository, intern(repository, second));
    EXPECT_NE(first_view, second_view);
    // The raw string needs the delimiter x because the text itself contains a closing parenthesis
    // followed by a quote, which would end a plain raw string early.
    EXPECT_EQ(fmt::format("{}", first_view), R"x((c_register "r (\"0\")"))x");
    EXPECT_EQ(fmt::format("{}", view_of(repository, first.reference)), "r (\"0\")");
    EXPECT_EQ(fmt::format("{}", second_view), fmt::format("{}", first_view));
    // A reference counts as one symbol, however long the name of its declaration is.
    EXPECT_EQ(syntactic_complexity(first_view), 1U);

    // Format specifications apply to the whole text, of constructors and of declarations.
    zub::Data<Numerical<E, ArgumentTag<NumericalTag>>> count;
    count.reference = intern_declaration(repository, declaration<Argument<NumericalTag>>("n", 0));
    // The text "(n_argument n)" has 14 characters, so a width of 40 leaves 26 spaces on its left.
    EXPECT_EQ(fmt::format("{:>40}", view_of(repository, intern(repository, count))), std::string(26, ' ') + "(n_argument n)");
    EXPECT_EQ(fmt::format("[{:<3}]", view_of(repository, count.reference)), "[n  ]");

    // A reference that names no declaration fails like every look-up.
    zub::Data<Boolean<E, ArgumentTag<BooleanTag>>> dangling;
    // The table of Boolean arguments is empty, so index 0 names nothing. Interning accepts it all
    // the same; the failure comes only when printing looks up the name. The complexity needs no
    // name and still gives 1.
    dangling.reference = zub::Index<Argument<BooleanTag>>(0);
    const auto dangling_view = view_of(repository, intern(repository, dangling));
    EXPECT_EQ(message_of<std::out_of_range>([&] { (void)fmt::format("{}", dangling_view); }), "Symbol index not found in local repository.");
    EXPECT_EQ(syntactic_complexity(dangling_view), 1U);
}

TEST(ExtTables, ClearEmptiesTheDeclarationTablesAndKeepsTheIdentity)
{
    const auto layer = std::make_shared<qel::formalism::Repository>(1);
    Repository repository(layer, 9);
    auto record = declaration<Argument<RoleTag>>("a name longer than fifteen bytes", 4);
    EXPECT_EQ(repository.get_or_create(record), std::make_pair(zub::Index<Argument<RoleTag>>(0), true));
    // The name is read back from the stored record, which shows that a name of 32 bytes survives
    // interning in full.
    EXPECT_EQ(repository[record.index].name.view(), "a name longer than fifteen bytes");
    repository.clear();
    EXPECT_EQ(repository.get_index(), 9U);
    EXPECT_EQ(repository.get_table<Argument<RoleTag>>().size(), 0U);
    // The first record after a clear gets index 0 again, so an index kept from before the clear
    // could silently name another declaration.
    auto other = declaration<Argument<RoleTag>>("b", 4);
    EXPECT_EQ(repository.get_or_create(other).first.value, 0U);
}
}
