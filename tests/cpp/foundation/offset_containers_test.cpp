#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_string.hpp"
#include "foundation/offset_string_format.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/offset_vector.hpp"
#include "foundation/record_image.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace offset_containers_test
{
namespace
{
struct Tag
{
};

struct Record : zub::comparison::Mixin<Record>
{
    zub::Index<Record> index;
    zub::String name;
    zub::Vector<zub::Index<Tag>> targets;
    zub::Vector<zub::String> aliases;
    zub::Variant<zub::Index<Tag>, double> value;
    zub::Optional<zub::String> note;

    auto identifying_members() const { return std::tie(name, targets, aliases, value, note); }
};

/// Copies an image to a fresh, differently placed buffer, as the arena does.
struct Relocated
{
    std::unique_ptr<std::byte[]> storage;
    const Record* record;
};

Relocated relocate(const Record& record)
{
    std::vector<std::byte> scratch;
    const auto image = zub::make_record_image(record, scratch);
    Relocated result { std::unique_ptr<std::byte[]>(new std::byte[image.size() + 64]), nullptr };
    auto* target = result.storage.get() + 24;
    std::memcpy(target, image.data(), image.size());
    result.record = reinterpret_cast<const Record*>(target);
    return result;
}
}

TEST(String, ShortAndHeapFormsReadAndHashAlike)
{
    const zub::String empty;
    EXPECT_TRUE(empty.is_short());
    EXPECT_EQ(empty.view(), "");
    EXPECT_EQ(zub::Hash<zub::String> {}(empty), 0u);

    const zub::String fifteen("abcdefghijklmno");
    EXPECT_TRUE(fifteen.is_short());
    EXPECT_EQ(fifteen.size(), 15u);
    const zub::String sixteen("abcdefghijklmnop");
    EXPECT_FALSE(sixteen.is_short());
    EXPECT_EQ(sixteen.view(), "abcdefghijklmnop");

    Record heap_abc;
    heap_abc.name = std::string_view("abc\0", 4);
    EXPECT_NE(zub::String("abc"), heap_abc.name);
    EXPECT_EQ(zub::hash_text("abc"), zub::Hash<zub::String> {}(zub::String("abc")));
}

TEST(String, ShortTextWithNulKeepsEveryByte)
{
    const zub::String with_nul(std::string_view("a\0b", 3));
    const zub::String plain("a");
    EXPECT_EQ(with_nul.size(), 3u);
    EXPECT_EQ(with_nul.view(), std::string_view("a\0b", 3));
    EXPECT_NE(with_nul, plain);
    EXPECT_NE(zub::Hash<zub::String> {}(with_nul), zub::Hash<zub::String> {}(plain));
    zub::String copy = with_nul;
    EXPECT_EQ(copy, with_nul);
}

TEST(String, FormatsAsItsCharactersWithAStringSpecification)
{
    EXPECT_EQ(fmt::format("[{}]", zub::String(std::string_view("a\0b", 3))), std::string("[a\0b]", 5));
    EXPECT_EQ(fmt::format("[{:>5}|{:<17}]", zub::String("ab"), zub::String("sixteen bytes ok")), "[   ab|sixteen bytes ok ]");
}

TEST(Vector, CopiesOwnTheirElementsAndCompareLexicographically)
{
    zub::Vector<std::uint32_t> values { 1, 2, 3 };
    zub::Vector<std::uint32_t> copy = values;
    copy.push_back(4);
    EXPECT_EQ(values.size(), 3u);
    EXPECT_TRUE(values < copy);
    EXPECT_FALSE(copy < values);
    EXPECT_TRUE(zub::Vector<std::uint32_t>({ 1, 3 }) > copy);
    zub::Vector<std::uint32_t> moved = std::move(copy);
    EXPECT_EQ(moved.size(), 4u);
    EXPECT_TRUE(copy.empty());
}

TEST(Variant, EmptyVariantRefusesToApply)
{
    zub::Variant<zub::Index<Tag>, double> empty;
    EXPECT_FALSE(empty.has_value());
    EXPECT_EQ(empty.index(), 0xFF);
    try
    {
        empty.apply([](const auto&) {});
        FAIL();
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "variant::apply: no value");
    }
    const auto copy = empty;
    EXPECT_FALSE(copy.has_value());
    EXPECT_EQ(copy, empty);

    zub::Variant<zub::Index<Tag>, double> number(2.5);
    EXPECT_EQ(number.index(), 1);
    EXPECT_EQ(number.get<double>(), 2.5);
    EXPECT_TRUE((zub::Variant<zub::Index<Tag>, double>(zub::Index<Tag>(9)) < number));
    EXPECT_TRUE(empty < number);
    EXPECT_FALSE(number < empty);
}

TEST(RecordImage, RelocatedImageReadsAsTheRecord)
{
    Record record;
    record.index = zub::Index<Record>(4);
    record.name = "a name that does not fit inline";
    record.targets = { zub::Index<Tag>(1), zub::Index<Tag>(2) };
    record.aliases = { zub::String("short"), zub::String("a long alias beyond fifteen") };
    record.value = zub::Index<Tag>(7);
    record.note.emplace("another rather long note text");

    const auto relocated = relocate(record);
    const Record& stored = *relocated.record;
    EXPECT_FALSE(stored.name.is_self_allocated());
    EXPECT_FALSE(stored.targets.is_self_allocated());
    EXPECT_EQ(stored, record);
    EXPECT_EQ(zub::Hash<Record> {}(stored), zub::Hash<Record> {}(record));
    EXPECT_EQ(stored.aliases[1].view(), "a long alias beyond fifteen");
    EXPECT_EQ(stored.note->view(), "another rather long note text");

    // A copy taken from the stored image owns its contents.
    Record copy = stored;
    EXPECT_TRUE(copy.name.is_self_allocated());
    EXPECT_EQ(copy, record);
}
}
