/*
 * Pins down the layout, teardown order and hashing of the extended family's policy repository.
 * Compile-time checks fix the places of two types in the type list and the relative order of the
 * tables. At run time, addresses show that the constructor repository follows the tables, and a
 * probe put in its place looks at the tables from its own destructor. That works only while the
 * tables outlive it.
 */
#include "kr/ps/repository.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace policy_repository_test
{
namespace
{
using namespace talvo::kr;

using PolicyTypes = ps::PolicyTypesOf<ExtFamilyTag>::type;
using TableTypes = ps::TableTypesOf<ExtFamilyTag>::type;
using ps::ext::MemoryState;
using ps::ext::ModuleSymbol;

// Moving either type, or inserting one before them, shifts these positions and stops the build.
static_assert(zub::type_list_position_v<MemoryState, PolicyTypes> == 50 && zub::type_list_position_v<ModuleSymbol, PolicyTypes> == 51);

/// Whether every table type keeps the position order it has in the type list.
template<std::size_t... I>
constexpr bool tables_in_type_list_order(std::index_sequence<I...>)
{
    constexpr std::size_t positions[] = { zub::type_list_position_v<zub::type_list_at_t<I, TableTypes>, PolicyTypes>... };
    for (std::size_t i = 1; i < sizeof...(I); ++i)
    {
        // The comparison is strict, so a type listed twice fails just like one out of order.
        if (positions[i - 1] >= positions[i])
            return false;
    }
    return true;
}
static_assert(tables_in_type_list_order(std::make_index_sequence<TableTypes::size> {}));

zub::Data<MemoryState> memory_state(const char* name)
{
    zub::Data<MemoryState> data;
    data.name = name;
    return data;
}

/// A stand-in for the constructor repository that checks, when it is
/// destroyed, that the repository's tables still hold their records.
struct WatchedConstructors
{
    const void* repository = nullptr;
    bool (*tables_intact)(const void*) = nullptr;
    bool* destroyed_first = nullptr;

    WatchedConstructors() = default;
    WatchedConstructors(WatchedConstructors&& other) noexcept :
        repository(std::exchange(other.repository, nullptr)),
        tables_intact(other.tables_intact),
        destroyed_first(std::exchange(other.destroyed_first, nullptr))
    {
    }
    ~WatchedConstructors()
    {
        // Without a target flag the destructor does nothing, which is what makes moved-from and
        // default-built probes harmless.
        if (destroyed_first)
            *destroyed_first = tables_intact(repository);
    }
};

using WatchedRepository = ps::BasicRepository<ExtFamilyTag, PolicyTypes, WatchedConstructors>;

TEST(ExtPolicyRepository, TablesSitInTypeListOrderBeforeTheConstructorRepository)
{
    auto repository = std::make_shared<ps::Repository<ExtFamilyTag>>(std::make_shared<dl::BasicConstructorRepository<ExtFamilyTag>>(nullptr, 0), 0);
    const auto addresses = [&]<std::size_t... I>(std::index_sequence<I...>)
    { return std::array<const void*, sizeof...(I)> { static_cast<const void*>(&repository->get_table<zub::type_list_at_t<I, TableTypes>>())... }; }(
        std::make_index_sequence<TableTypes::size> {});
    for (std::size_t i = 1; i < addresses.size(); ++i)
        EXPECT_LT(addresses[i - 1], addresses[i]) << "table " << i;
    // C++ destroys members in reverse order of declaration, so a member placed after the tables is
    // destroyed before them. The next test observes that directly.
    EXPECT_LT(addresses.back(), static_cast<const void*>(&repository->get_dl_repository()));
}

TEST(ExtPolicyRepository, TheConstructorRepositoryIsReleasedBeforeTheTables)
{
    // Starting at false means the test also fails if the probe never reports.
    bool intact = false;
    {
        WatchedConstructors constructors;
        constructors.tables_intact = [](const void* repository)
        {
            const auto& watched = *static_cast<const WatchedRepository*>(repository);
            // Looks at a filled table and an untouched one, and reads the name back, so both the
            // size and the stored record have to be alive still.
            return watched.get_table<MemoryState>().size() == 1 && watched[zub::Index<MemoryState>(0)].name.view() == "m0"
                   && watched.get_table<zub::type_list_at_t<0, TableTypes>>().size() == 0;
        };
        constructors.destroyed_first = &intact;
        auto repository = std::make_unique<WatchedRepository>(std::move(constructors), 0);
        // The repository's address isn't known until it has been built, so the probe gets it
        // afterwards. This has to happen before the scope ends, because the probe's destructor
        // reads through the pointer.
        const_cast<WatchedConstructors&>(repository->get_dl_repository()).repository = repository.get();
        auto data = memory_state("m0");
        repository->get_or_create(data);
    }
    EXPECT_TRUE(intact);
}

TEST(ExtPolicyRepository, NameRecordsHashTheirNameAsARecordOfOneMember)
{
    constexpr std::uint64_t g = 0x9e3779b9;
    const std::uint64_t name = zub::hash_text("m0");
    // This is one fold from seed 1, the member count, followed by the final addition: 1 << 6 gives
    // 64 and 1 >> 2 gives 0.
    EXPECT_EQ(zub::Hash<zub::Data<MemoryState>> {}(memory_state("m0")), (1 ^ (name + g + (1 << 6) + (1 >> 2))) + g);
}

}
}
