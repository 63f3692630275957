// How the printers write names: the quoted form against fmt's debug form of
// strings, bytes that are no UTF-8, and which names stay bare.

#include "kr/name_text.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace name_text_test
{
namespace
{
using namespace talvo::kr;

std::string quoted_text(std::string_view name) { return fmt::format("{}", QuotedName { name }); }

// Writes the name to a stream and checks that the formatter for `NameToken` gives the same text,
// so each use of this helper also compares the two ways of printing.
std::string token(std::string_view name)
{
    std::ostringstream out;
    write_name_token(out, name);
    EXPECT_EQ(fmt::format("{}", NameToken { name }), out.str());
    return out.str();
}
}

TEST(NameText, QuotedNamesAreFmtsDebugFormButForCodePointsBelow0x100)
{
    // The lengths are given where a literal contains a zero byte or only control bytes. The
    // invalid samples include a truncated sequence, a surrogate, an overlong form and a value
    // above U+10FFFF.
    for (const std::string& name : { std::string(), std::string("plain"), std::string("a \"b\" \\c\n\r\t'"), std::string("\x01\x1f\x7f", 3),
                                     std::string("\0x", 2), std::string("gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80"), std::string("\xE2\x80\xA8 \xEF\xBB\xBF"),
                                     std::string("\xFF \xC3 \xED\xA0\x80 \xC0\xAF \xF4\x90\x80\x80 \xE2\x82"), std::string("\xF3\xA0\x80\x81") })
    {
        EXPECT_EQ(quoted_text(name), fmt::format("{:?}", name)) << name;
    }
    // fmt writes these "\x85" and "\xad", which read back as one byte each.
    EXPECT_EQ(fmt::format("{:?}", "\xC2\x85"), "\"\\x85\"");
    EXPECT_EQ(quoted_text("a\xC2\x85 \xC2\xAD\xC2\xA0"), "\"a\\u0085 \\u00ad\\u00a0\"");
    EXPECT_EQ(quoted_text("\xC2\xA9\xC3\xA9"), "\"\xC2\xA9\xC3\xA9\"");
}

TEST(NameText, NamesStayBareExactlyWhenOneBareWordReadsThem)
{
    // Near misses matter here: ":" alone is bare but ":k" isn't, and "<invalid>x" is bare but the
    // exact placeholder "<invalid>" isn't. Control characters that don't separate words stay bare
    // too.
    for (const std::string_view bare : { "x", ":", "5", "true", "or", "x\\y", "a:b", "<invalid>x", "\xC3\xA9", "a\x01", "\xC2\x85" })
    {
        EXPECT_TRUE(reads_as_bare_word(bare)) << bare;
        EXPECT_EQ(token(bare), bare);
    }
    for (const std::string_view name : { "", "a b", "(", "x)", "a\"b", "x;y", ":k", "<invalid>", "a\nb", "a\tb", "a\fb", "a\vb", "a\rb", "\xFF" })
    {
        EXPECT_FALSE(reads_as_bare_word(name)) << name;
        EXPECT_EQ(token(name), quoted_text(name));
    }
    std::ostringstream out;
    // An optional name that is empty writes nothing at all, where `write_name_token` would write a
    // pair of quotes.
    write_optional_name_token(out, "");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(fmt::format("({})", OptionalNameToken { "" }), "()");
    EXPECT_EQ(fmt::format("({})", OptionalNameToken { "t u" }), "(\"t u\")");
}

TEST(NameText, Utf8IsCheckedStrictly)
{
    EXPECT_TRUE(is_valid_utf8(""));
    // The last sequence is U+10FFFF, the highest code point; F4 90 80 80 below is one past it and
    // must fail.
    EXPECT_TRUE(is_valid_utf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"));
    // Besides stray and missing continuation bytes, this covers overlong forms (C0 AF, E0 80 80),
    // the surrogate U+D800 (ED A0 80) and a five-byte sequence.
    for (const std::string_view invalid : { "\xFF", "\xC3", "\xC3(", "\xC0\xAF", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\x80" })
    {
        EXPECT_FALSE(is_valid_utf8(invalid)) << invalid;
    }
}

}
