/*
 * Exercises the dictionary registry itself: registering tables, giving out ids, writing nested
 * rows, failing, and keeping repository owners alive. Link is a small linked value with its own
 * columns, used to watch how rows nest; other local types serve the tests on table growth and
 * repository ownership. A new value first gets an id and a null placeholder row, then its columns
 * or projection are written, and the finished row replaces the placeholder. An exception on the
 * way leaves the placeholder and marks the registry failed, after which it refuses further calls.
 */
#include "error_text.hpp"
#include "formalism_symbols.hpp"
#include "serialization/errors.hpp"
#include "serialization/intern.hpp"
#include "serialization/native_type.hpp"
#include "serialization/types/formalism.hpp"

#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

namespace
{
using zub::serialization::Dictionaries;
using zub::serialization::NativeType;
using zub::serialization::types::ObjectView;

/// A value whose row names another value of its own type: enough to watch
/// the row writer nest. Values are told apart by `id`.
struct Link
{
    std::uint32_t id = 0;
    // Not owned: the link pointed to must outlive the serialize call. Links may form a cycle.
    const Link* next = nullptr;

    // Since next is left out, two links with the same id are one value wherever they point, and a
    // copy finds the id of its original.
    auto identifying_members() const { return std::make_tuple(id); }
};

// Copies the next link instead of passing its address. A cycle still ends, because the copy has
// the same id and so the same key as the link already interned.
std::optional<Link> next_of(const Link& link) { return link.next == nullptr ? std::nullopt : std::optional<Link>(*link.next); }

std::uint32_t id_of(const Link& link) { return link.id; }

/// How many rows of the link table are placeholders while this row is written.
void write_pending_rows(Dictionaries::Archive& archive, std::string_view name, void const*)
{
    // Reads table 0, so a registry that writes this column must have registered the link table
    // first.
    const auto& rows = archive.dictionaries->tables[0].rows;
    // A null row is one that is reserved but not yet stored. The row being written is among them,
    // so the count is at least 1.
    archive.row[name] = std::count_if(rows.begin(), rows.end(), [](const boost::json::value& row) { return row.is_null(); });
}

// The columns are written in this order. With next before pending_rows, the nested row is finished
// and stored by the time the outer row counts placeholders.
constexpr zub::serialization::Column link_columns[] = {
    zub::serialization::column<Link, &id_of>("id"),
    zub::serialization::column<Link, &next_of>("next"),
    { "pending_rows", &write_pending_rows },
};

// Constant initialization means other static initializers may use this object at any time.
constinit const NativeType link_type = zub::serialization::table_type<Link>(link_columns, zub::serialization::value_key<Link>);
}

// Ties Link to its table description for the typed calls. The specialization has to come before
// the first use of declaration_of with Link, or the program would be ill-formed.
template<>
inline constexpr NativeType const* zub::serialization::declaration_of<Link> = &link_type;

namespace registry_test
{
namespace
{
std::string text_of(const boost::json::value& value) { return boost::json::serialize(value); }

TEST(SerializationRegistry, DemangleKeepsWhatIsNoMangledName)
{
    // Text that cannot be demangled comes back unchanged instead of raising an error.
    EXPECT_EQ(zub::serialization::demangle("not a mangled name"), "not a mangled name");
    EXPECT_EQ(zub::serialization::demangle(typeid(std::uint32_t).name()), "unsigned int");
}

TEST(SerializationRegistry, NewRegistryFindsNoTableAndHasNotFailed)
{
    Dictionaries dictionaries;
    EXPECT_NO_THROW(dictionaries.check_usable());
    EXPECT_EQ(dictionaries.find_table(typeid(Link).name()), nullptr);
    // Asking for the rows of an unregistered type throws, while find_table above reports the same
    // absence with a null result.
    EXPECT_EQ(message_of([&] { dictionaries.get_rows<Link>(); }), "Type has no registered dictionary table");
}

TEST(SerializationRegistry, InternAnswersTheFirstIdOfAnEqualValue)
{
    Dictionaries dictionaries;
    dictionaries.register_table<Link>("links", "l", std::nullopt, {});
    auto& table = dictionaries.tables.at(0);
    const Link first { 7 };
    const Link equal { 7 };
    EXPECT_EQ(table.intern(&first, 5), std::make_pair(std::size_t { 5 }, true));
    // The equal value proposes 9 but receives 5, the id stored with the first one; false tells the
    // caller that no row needs writing.
    EXPECT_EQ(table.intern(&equal, 9), std::make_pair(std::size_t { 5 }, false));
    // Interning adds no rows, so the single null comes from this call. Keeping ids and row
    // positions in step is left to the caller.
    table.reserve_row();
    EXPECT_EQ(text_of(table.rows), "[null]");
}

TEST(SerializationRegistry, NestedRowsTakeLaterIdsAndAreCompleteFirst)
{
    Dictionaries dictionaries;
    dictionaries.register_table<Link>("links", "l", std::nullopt, {});
    Link first { 10 };
    Link second { 20, &first };
    // Closes the cycle. It has to be done afterwards, because second needs the address of first
    // when it is made.
    first.next = &second;

    EXPECT_EQ(text_of(dictionaries.serialize(first)), "\"l0\"");
    // The second link is new inside the first's row: a later id, its row
    // written (both rows pending) and stored before the first's (one row
    // pending); its reference back to the first is answered at once.
    EXPECT_EQ(text_of(dictionaries.get_rows<Link>()), R"([{"id":10,"next":"l1","pending_rows":1},{"id":20,"next":"l0","pending_rows":2}])");
    // This link got its id while it was nested in the first, so the call answers with that
    // reference and the table stays at two rows.
    EXPECT_EQ(text_of(dictionaries.serialize(second)), "\"l1\"");
    EXPECT_EQ(dictionaries.get_rows<Link>().size(), 2u);
}

TEST(SerializationRegistry, SelectedColumnsAloneAreWrittenAndReachNothingElse)
{
    Dictionaries dictionaries;
    // Naming a column twice writes it once, and a name that no column has is ignored without an
    // error.
    dictionaries.register_table<Link>("links", "l", std::vector<std::string> { "id", "id", "nothing" }, {});
    Link first { 1 };
    const Link second { 2, &first };
    dictionaries.serialize(second);
    // The table holds one row even though second points to first: next is not selected, so the
    // first link is not visited and gets no id.
    EXPECT_EQ(text_of(dictionaries.get_rows<Link>()), R"([{"id":2}])");
}

TEST(SerializationRegistry, FailureLeavesThePlaceholderAndFailsTheRegistry)
{
    Dictionaries dictionaries;
    // The projection writes into the archive's row and then throws. That half-written row must not
    // reach the table, which still shows null below.
    dictionaries.register_table<Link>("links", "l", std::nullopt, [](Dictionaries::Archive& archive, const Link&) {
        archive.row["partly"] = true;
        throw std::runtime_error("projection failed");
    });
    EXPECT_EQ(message_of([&] { dictionaries.serialize(Link { 1 }); }), "projection failed");
    EXPECT_TRUE(dictionaries.begun && dictionaries.failed);
    // Read from the table directly, because get_rows refuses a failed registry, as the last check
    // shows.
    EXPECT_EQ(text_of(dictionaries.tables[0].rows), "[null]");
    // A different value gets the general refusal, not "projection failed": the registry is turned
    // down before the projection could run again.
    EXPECT_EQ(message_of([&] { dictionaries.serialize(Link { 2 }); }), "Serialization failed; create a new dictionary registry");
    EXPECT_EQ(message_of([&] { dictionaries.get_rows<Link>(); }), "Serialization failed; create a new dictionary registry");
}

TEST(SerializationRegistry, RegistryOfAnotherLayoutIsRefusedUnread)
{
    Dictionaries dictionaries;
    dictionaries.register_table<Link>("links", "l", std::nullopt, {});
    // Changed after the first registration, since register_table checks the version too and would
    // have refused.
    dictionaries.layout_version = zub::serialization::dictionaries_layout_version + 1;
    const std::string refusal = "The dictionary registry has layout version " + std::to_string(dictionaries.layout_version)
                                + ", this extension reads version " + std::to_string(zub::serialization::dictionaries_layout_version)
                                + "; install redozurarov and vurevoz from one build";
    EXPECT_EQ(message_of<std::logic_error>([&] { dictionaries.register_table<ObjectView>("objects", "o", std::nullopt, {}); }), refusal);
    EXPECT_EQ(message_of<std::logic_error>([&] { dictionaries.serialize(Link { 1 }); }), refusal);
    EXPECT_EQ(message_of<std::logic_error>([&] { dictionaries.get_rows<Link>(); }), refusal);
    // A version mismatch is found before either flag is written, so the registry is left exactly
    // as it came.
    EXPECT_FALSE(dictionaries.begun || dictionaries.failed);
    EXPECT_EQ(dictionaries.tables.size(), 1u);
    // The table registered before the change is still there and has gained no row.
    EXPECT_EQ(text_of(dictionaries.tables[0].rows), "[]");
}

// Every N makes a distinct type, which lets one test register forty tables without forty
// hand-written structs.
template<int N>
struct Numbered
{
    std::uint32_t value = 0;
    auto identifying_members() const { return std::make_tuple(value); }
};

// The column list is empty, so whatever the row holds must come from the projection given at
// registration.
template<int N>
constexpr NativeType numbered_type { &typeid(Numbered<N>), zub::serialization::NativeKind::table, {}, &zub::serialization::value_key<Numbered<N>> };

TEST(SerializationRegistry, RecordsKeepTheirKeysInternMapsAndProjectionsWhenTheTablesGrow)
{
    Dictionaries dictionaries;
    const auto numbers = std::make_integer_sequence<int, 40> {};
    [&]<int... N>(std::integer_sequence<int, N...>)
    {
        // Each table interns one value and has a projection, then more tables
        // make the vector of tables move its records.
        (
            [&]
            {
                // This string dies at the end of its round. The names are compared after all the
                // rounds, so each record must hold its own copy.
                const std::string name = "t" + std::to_string(N);
                dictionaries.register_table(numbered_type<N>, name, name + "_", std::nullopt,
                                            [](Dictionaries::Archive& archive, void const*) { archive.row["n"] = N; });
                const Numbered<N> first { 1 };
                // Called on the record directly, without serialize: it fills the table's map with
                // one key under id 0 and adds no row.
                dictionaries.tables.back().intern(&first, 0);
            }(),
            ...);
        (
            [&]
            {
                // Looked up again after all forty registrations, because a reference taken earlier
                // could dangle once the vector had grown.
                const auto& table = dictionaries.tables.at(dictionaries.find_table(typeid(Numbered<N>).name())->second);
                EXPECT_EQ(table.name, "t" + std::to_string(N));
                EXPECT_EQ(table.prefix, "t" + std::to_string(N) + "_");
                const Numbered<N> equal { 1 };
                // Proposing 7 and getting 0 back shows that the map moved along with its record;
                // an empty map would have accepted 7 as new.
                EXPECT_EQ(table.intern(&equal, 7), std::make_pair(std::size_t { 0 }, false));
                // Put together by hand from the registry, the table's fields and an empty row, so
                // the projection can run without a serialize call.
                Dictionaries::Archive archive { &dictionaries, &table.fields, {} };
                table.project(archive, &equal);
                EXPECT_EQ(text_of(archive.row), "{\"n\":" + std::to_string(N) + "}");
            }(),
            ...);
    }(numbers);
    // Each type has its own entry in the index, so no registration replaced another.
    EXPECT_EQ(dictionaries.tables.size(), dictionaries.table_index_by_type.size());
}

TEST(SerializationRegistry, ViewsOfTwoRepositoriesOfOneIdentityAreKeyedApart)
{
    // Two live layers that carry the same identity number, each with an
    // object at index 0.
    qel::formalism::Repository first(1);
    qel::formalism::Repository second(1);
    const auto a = add_object(first, "a");
    const auto b = add_object(second, "b");
    // The case depends on this: with identity and index both equal, the repositories' addresses
    // are all that separates the two keys. If the indices differed, the checks below would prove
    // nothing, so the test stops here.
    ASSERT_EQ(a.value, b.value);

    Dictionaries dictionaries;
    dictionaries.register_table<ObjectView>("objects", "o", std::nullopt, {});
    EXPECT_EQ(text_of(dictionaries.serialize(ObjectView(first, a))), "\"o0\"");
    EXPECT_EQ(text_of(dictionaries.serialize(ObjectView(second, b))), "\"o1\"");
    // Going back to the first view gives o0 again, so the second repository's object did not take
    // over its key.
    EXPECT_EQ(text_of(dictionaries.serialize(ObjectView(first, a))), "\"o0\"");
    EXPECT_EQ(text_of(dictionaries.get_rows<ObjectView>()), R"([{"name":"a"},{"name":"b"}])");
}

TEST(SerializationRegistry, ViewKeysHashAsTheViews)
{
    qel::formalism::Repository layer(0);
    // No object is stored at index 5. Forming and hashing the key does not look the symbol up, so
    // a bare index will do.
    const ObjectView view(layer, zub::Index<qel::formalism::ObjectSymbol>(5));
    const auto key = zub::serialization::view_key<ObjectView>.view(&view);
    // The hash of the key must agree with the hash of the view itself; the fixed number below also
    // catches a change made to both together.
    EXPECT_EQ(zub::serialization::hash_view_key(key), zub::Hash<ObjectView> {}(view));
    EXPECT_EQ(zub::serialization::hash_view_key(key), 0x77031275bfULL);
}

TEST(SerializationRegistry, RegistryHoldsTheOwnerOfEachRepositoryItKeys)
{
    qel::formalism::Repository layer(3);
    const auto a = add_object(layer, "a");
    // Any shared pointer can act as the owner. This one manages nothing of the repository and is
    // there for its use count.
    const auto owner = std::make_shared<int>(0);
    {
        Dictionaries dictionaries;
        dictionaries.register_table<ObjectView>("objects", "o", std::nullopt, {});
        const ObjectView view(layer, a);
        dictionaries.serialize(zub::serialization::native_type_of<ObjectView>(), &view, owner);
        dictionaries.serialize(zub::serialization::native_type_of<ObjectView>(), &view, owner);
        // One count is the local pointer and one the registry's. The second serialize call with
        // the same repository added none.
        EXPECT_EQ(owner.use_count(), 2);
    }
    // Destroying the registry lets go of the owner, so the repository is held no longer than the
    // ids keyed on it.
    EXPECT_EQ(owner.use_count(), 1);
}

/// A value that refers into two repositories without owning them.
struct Referring
{
    std::uint32_t id = 0;
    void const* first = nullptr;
    void const* second = nullptr;

    // The repositories are left out here on purpose: they reach the key through repositories_of
    // instead, and the test below shows that they count.
    auto identifying_members() const { return std::make_tuple(id); }
};

zub::serialization::Repositories repositories_of(void const* value)
{
    const auto& referring = *static_cast<Referring const*>(value);
    // The order is fixed, first and then second, and is the same for each value, so keys can be
    // compared place by place.
    return { referring.first, referring.second };
}

TEST(SerializationRegistry, ValuesAreOneKeyOnlyInTheSameRepositoriesWhoseOwnersTheRegistryHolds)
{
    zub::serialization::InternFunction intern(zub::serialization::value_key<Referring, &repositories_of>);
    // Three separate objects that give three distinct addresses; their values are not used.
    const int x = 0, y = 0, z = 0;
    const auto id_of = [&](const Referring& value, std::size_t proposed) { return intern(&value, proposed); };
    EXPECT_EQ(id_of({ 1, &x, &y }, 0), std::make_pair(std::size_t(0), true));
    EXPECT_EQ(id_of({ 1, &x, &z }, 1), std::make_pair(std::size_t(1), true));
    EXPECT_EQ(id_of({ 1, &z, &y }, 2), std::make_pair(std::size_t(2), true));
    EXPECT_EQ(id_of({ 1, &x, nullptr }, 3), std::make_pair(std::size_t(3), true));
    // The values passed above were temporaries and are gone by now, so finding id 0 again requires
    // the map to keep its own copies.
    EXPECT_EQ(id_of({ 1, &x, &y }, 4), std::make_pair(std::size_t(0), false));

    // The first owner met for a repository is kept; a null place keeps none.
    const auto first = std::make_shared<int>(0);
    const auto second = std::make_shared<int>(0);
    const Referring both { 1, &x, &y };
    const Referring other { 1, &x, &z };
    const Referring one { 1, nullptr, &z };
    // Stores first for both x and y, so its count goes from 1 to 3.
    intern.retain(&both, first);
    // x already has an owner and keeps it; just z takes second, whose count becomes 2.
    intern.retain(&other, second);
    // The null place stores nothing and z is already held, so both counts stay at 3 and 2.
    intern.retain(&one, second);
    EXPECT_EQ(first.use_count(), 3);
    EXPECT_EQ(second.use_count(), 2);
}

TEST(SerializationRegistry, UnregisteredTypeNamesTheType)
{
    Dictionaries dictionaries;
    // The type name in the message is demangled, anonymous namespace included, and the error marks
    // the registry failed even though nothing was written.
    EXPECT_EQ(message_of([&] { dictionaries.serialize(Link { 1 }); }), "Unregistered serialization type: (anonymous namespace)::Link");
    EXPECT_TRUE(dictionaries.failed);
}
}
}
