/*
 * Checks the text of a module printed at a nonzero indentation level, on success and when a memory
 * state can't be resolved. The fixture sets up its own constructor and policy repositories and
 * stores the names and the module in them. Printing then reads those records back by index and
 * leaves the stream at the level it found.
 */
#include "error_text.hpp"
#include "kr/ps/ext/module_text.hpp"
#include "kr/ps/repository.hpp"
#include "kr/ps/text_form.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace
{
using namespace talvo::kr;
using ps::ext::MemoryState;
using ps::ext::Module;
using ps::ext::ModuleSymbol;

struct Modules
{
    std::shared_ptr<dl::BasicConstructorRepository<ExtFamilyTag>> constructors = std::make_shared<dl::BasicConstructorRepository<ExtFamilyTag>>(nullptr, 0);
    std::shared_ptr<ps::Repository<ExtFamilyTag>> repository = ps::RepositoryFactory<ExtFamilyTag>().create(constructors);

    template<typename T>
    zub::Index<T> named(const char* name)
    {
        // Works for any record type with a name member, which here means memory states and module
        // symbols.
        zub::Data<T> data;
        data.name = name;
        return repository->get_or_create(data).first;
    }

    /// The module "main" with entry m0 and the memory states `states`.
    zub::Index<Module> module(std::initializer_list<zub::Index<MemoryState>> states)
    {
        zub::Data<Module> data;
        data.symbol = named<ModuleSymbol>("main");
        data.entry_memory_state = named<MemoryState>("m0");
        data.memory_states = zub::Vector<zub::Index<MemoryState>>(states);
        return repository->get_or_create(data).first;
    }
};

std::ostringstream stream_at_level(long level)
{
    std::ostringstream out;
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
    // At level 2 the head and the last parenthesis get 2 * 4 = 8 blanks, while the lines between
    // them sit at level 3 and get 12.
    std::string expected = blanks(8) + "(:module\n";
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
    // The first state resolves and the second doesn't, which makes the look-up fail partway
    // through the memory line.
    const auto module = modules.module({ modules.named<MemoryState>("m0"), zub::Index<MemoryState>(9) });
    EXPECT_EQ(message_of([&] { ps::ext::print_module(out, *modules.repository, module); }), "Symbol index not found in local repository.");
    EXPECT_EQ(out.str().substr(out.str().rfind('\n') + 1), blanks(12) + "(:memory m0");
    // The level must return to 2 even though an exception left the printer, or later output on the
    // same stream would be shifted.
    EXPECT_EQ(out.iword(ps::indentation_slot()), 2);
}

}
