/*
 * Covers how modules are printed and how module and program records are hashed. The text tests
 * store a module by index in a repository and print it through a view or the print function, with
 * the indentation level held in the stream. The hash tests need no repository: they fill records
 * with bare indices and rebuild the expected value with the shared folding helpers. In those sums
 * an empty list contributes 0, and a list with entries starts from its count.
 */
#include "error_text.hpp"
#include "ext_policies.hpp"
#include "kr/ps/ext/module_text.hpp"
#include "kr/ps/repository.hpp"
#include "kr/ps/text_form.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace module_test
{
namespace
{
using namespace talvo::kr;
using ps::ext::MemoryState;
using ps::ext::Module;
using ps::ext::ModuleProgram;
using ps::ext::ModuleSymbol;

using ext_policies::combined;
using ext_policies::g;
using ext_policies::index_hash;

struct Modules : ext_policies::Repositories
{

    template<typename T>
    zub::Index<T> named(const char* name)
    {
        zub::Data<T> data;
        data.name = name;
        return repository->get_or_create(data).first;
    }

    /// The module "main" with entry m0 and the memory states `states`.
    zub::Index<Module> module(std::initializer_list<zub::Index<MemoryState>> states)
    {
        zub::Data<Module> data;
        data.symbol = named<ModuleSymbol>("main");
        // The entry is stored by name here, so it resolves even when the caller's list of states
        // holds an index that doesn't.
        data.entry_memory_state = named<MemoryState>("m0");
        data.memory_states = zub::Vector<zub::Index<MemoryState>>(states);
        return repository->get_or_create(data).first;
    }
};

std::ostringstream stream_at_level(long level)
{
    std::ostringstream out;
    // The level survives the return because moving a string stream carries its iword values along,
    // if the move isn't elided.
    out.iword(ps::indentation_slot()) = level;
    return out;
}

std::string blanks(std::size_t count) { return std::string(count, ' '); }

TEST(ModuleText, IndentsEveryLineAtTheStreamsLevelAndRestoresIt)
{
    Modules modules;
    auto out = stream_at_level(2);
    const auto module = modules.module({ modules.named<MemoryState>("m0") });
    out << ps::ext::ModuleView(*modules.repository, module);
    std::string expected = blanks(8) + "(:module\n";
    // An empty feature or rule group still takes two lines, a head and a closing parenthesis, both
    // at the member level.
    for (const char* line : { "(:symbol main)", "(:arguments)", "(:registers)", "(:entry m0)", "(:memory m0)", "(:features", ")", "(:rules", ")" })
    {
        expected += blanks(12) + line + "\n";
    }
    EXPECT_EQ(out.str(), expected + blanks(8) + ")");
    EXPECT_EQ(out.iword(ps::indentation_slot()), 2);
}

TEST(ModuleText, AFailingLookUpMidwayLeavesWhatWasWrittenAndTheLevel)
{
    Modules modules;
    auto out = stream_at_level(2);
    // The fixture has stored no memory state with index 9. The module record is accepted anyway,
    // since its indices are resolved when it is printed.
    const auto module = modules.module({ modules.named<MemoryState>("m0"), zub::Index<MemoryState>(9) });
    EXPECT_EQ(message_of([&] { ps::ext::print_module(out, *modules.repository, module); }), "Symbol index not found in local repository.");
    EXPECT_EQ(out.str().substr(out.str().rfind('\n') + 1), blanks(12) + "(:memory m0 ");
    EXPECT_EQ(out.iword(ps::indentation_slot()), 2);
}

TEST(ModuleRecords, AModuleHashesItsMembersFromSeedFourteenAndItsGroupsFromTheirCount)
{
    using Variant = zub::Index<ps::Rule<ExtFamilyTag>>;
    zub::Data<Module> module;
    module.symbol = zub::Index<ModuleSymbol>(2);
    module.memory_states = { zub::Index<MemoryState>(1) };
    const auto hash_with = [&](std::uint64_t groups)
    {
        // The seed matches the number of folds: the symbol, ten empty members, the entry, the
        // memory states and the groups make 14. Changing the member order or count changes the
        // hash.
        std::uint64_t seed = 14;
        seed = combined(seed, index_hash(2));
        for (int list = 0; list < 10; ++list)
            seed = combined(seed, 0);
        // An index left unset takes part as 0xFFFFFFFF.
        seed = combined(seed, index_hash(0xFFFFFFFF));
        seed = combined(seed, combined(1, index_hash(1)));
        return combined(seed, groups) + g;
    };
    EXPECT_EQ(zub::Hash<zub::Data<Module>> {}(module), hash_with(0));
    // Two groups fold from 2: the empty one adds 0, and the one holding variant 5 adds its own
    // list hash, folded from 1. An empty group therefore still counts.
    module.memory_transitions = { {}, { Variant(5) } };
    EXPECT_EQ(zub::Hash<zub::Data<Module>> {}(module), hash_with(combined(combined(2, 0), combined(1, index_hash(5)))));
}

TEST(ModuleRecords, AProgramHashesItsEntryAndItsModulesFromSeedTwo)
{
    zub::Data<ModuleProgram> program;
    program.entry_module = zub::Index<Module>(3);
    EXPECT_EQ(zub::Hash<zub::Data<ModuleProgram>> {}(program), combined(combined(2, index_hash(3)), 0) + g);
    // The repeated module is deliberate input: both entries are folded from a count of 2, so
    // hashing doesn't drop duplicates.
    program.modules = { zub::Index<Module>(3), zub::Index<Module>(3) };
    const std::uint64_t modules = combined(combined(2, index_hash(3)), index_hash(3));
    EXPECT_EQ(zub::Hash<zub::Data<ModuleProgram>> {}(program), combined(combined(2, index_hash(3)), modules) + g);
}

}
}
