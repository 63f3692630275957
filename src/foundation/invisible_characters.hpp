#pragma once

// The characters that error texts show escaped although they are no control
// characters: those that print as nothing, as a blank that a reader cannot
// tell from a space, or that turn the rest of a terminal's line around.
// Shared by the planning library's and the kr library's readers.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace zub
{

/// A closed range of code points.
struct CodePointRange
{
    std::uint32_t first;
    std::uint32_t last;
};

/// The code points that print as nothing or as a blank other than the space,
/// after Unicode 15: the union of the Default_Ignorable_Code_Point property,
/// the format characters (general category Cf, among them the bidirectional
/// controls), and the separators (Zs, Zl, Zp) but for U+0020. Sorted and
/// disjoint; adjacent ranges of the three sets are merged.
inline constexpr std::array<CodePointRange, 28> invisible_code_points { {
    { 0x00A0, 0x00A0 },    // no-break space
    { 0x00AD, 0x00AD },    // soft hyphen
    { 0x034F, 0x034F },    // combining grapheme joiner
    { 0x0600, 0x0605 },    // Arabic number signs
    { 0x061C, 0x061C },    // Arabic letter mark
    { 0x06DD, 0x06DD },    // Arabic end of ayah
    { 0x070F, 0x070F },    // Syriac abbreviation mark
    { 0x0890, 0x0891 },    // Arabic pound and piastre marks above
    { 0x08E2, 0x08E2 },    // Arabic disputed end of ayah
    { 0x115F, 0x1160 },    // Hangul choseong and jungseong fillers
    { 0x1680, 0x1680 },    // Ogham space mark
    { 0x17B4, 0x17B5 },    // Khmer inherent vowels
    { 0x180B, 0x180F },    // Mongolian variation selectors and vowel separator
    { 0x2000, 0x200F },    // en quad to hair space, zero-width space and joiners, left-to-right and right-to-left marks
    { 0x2028, 0x202F },    // line and paragraph separators, bidirectional embeddings and overrides, narrow no-break space
    { 0x205F, 0x206F },    // medium mathematical space, word joiner, invisible operators, bidirectional isolates, deprecated format controls
    { 0x3000, 0x3000 },    // ideographic space
    { 0x3164, 0x3164 },    // Hangul filler
    { 0xFE00, 0xFE0F },    // variation selectors 1 to 16
    { 0xFEFF, 0xFEFF },    // zero-width no-break space (byte-order mark)
    { 0xFFA0, 0xFFA0 },    // halfwidth Hangul filler
    { 0xFFF0, 0xFFFB },    // reserved, interlinear annotation controls
    { 0x110BD, 0x110BD },  // Kaithi number sign
    { 0x110CD, 0x110CD },  // Kaithi number sign above
    { 0x13430, 0x1343F },  // Egyptian hieroglyph format controls
    { 0x1BCA0, 0x1BCA3 },  // shorthand format controls
    { 0x1D173, 0x1D17A },  // musical symbol beam, tie, slur and phrase controls
    { 0xE0000, 0xE0FFF },  // tags, variation selectors 17 to 256, reserved
} };

static_assert(std::ranges::adjacent_find(invisible_code_points, [](CodePointRange a, CodePointRange b) { return a.first > a.last || a.last + 1 >= b.first; })
                  == invisible_code_points.end(),
              "the ranges are sorted, disjoint and not adjacent");

/// Whether `code_point` prints as nothing or as a blank other than the space
/// (`invisible_code_points`).
constexpr bool prints_as_nothing(std::uint32_t code_point) noexcept
{
    const auto after = std::ranges::upper_bound(invisible_code_points, code_point, {}, &CodePointRange::first);
    return after != invisible_code_points.begin() && code_point <= std::prev(after)->last;
}

/// Writes `code_point` (U+0080 or above) as the escape that error texts and
/// quoted kr names use: "\u" and four lowercase hexadecimal digits in the
/// Basic Multilingual Plane, "\U" and eight beyond it.
template<typename Out>
Out write_code_point_escape(Out out, std::uint32_t code_point)
{
    return code_point < 0x10000 ? fmt::format_to(out, "\\u{:04x}", code_point) : fmt::format_to(out, "\\U{:08x}", code_point);
}

}
