#pragma once

#include "foundation/hash.hpp"
#include "foundation/offset_pointer.hpp"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zub
{

/// The string of stored records, 16 bytes. Short form (byte 0 is 1): up to 15
/// characters in bytes 1-15, ended by a NUL or by the end. Heap form (byte 0
/// is 0): byte 1 tells whether the characters are owned, bytes 4-7 hold the
/// count, bytes 8-15 the offset of the characters relative to that field.
/// Texts that contain a NUL always take the heap form, so that the stored
/// count keeps every byte.
class String
{
public:
    static constexpr std::size_t short_capacity = 15;

    String() noexcept { set_short({}); }
    String(std::string_view text) { assign(text); }
    String(const char* text) : String(std::string_view(text)) {}
    String(const std::string& text) : String(std::string_view(text)) {}
    String(const String& other) { assign(other.view()); }
    String& operator=(const String& other)
    {
        if (this != &other)
        {
            String copy(other);
            swap_owned(copy);
        }
        return *this;
    }
    ~String() { release(); }

    bool is_short() const noexcept { return m_bytes[0] == 1; }
    bool is_self_allocated() const noexcept { return !is_short() && m_bytes[1] != 0; }

    std::size_t size() const noexcept
    {
        if (is_short())
        {
            const auto* chars = m_bytes.data() + 1;
            return std::find(chars, chars + short_capacity, '\0') - chars;
        }
        return heap_size();
    }
    bool empty() const noexcept { return size() == 0; }
    const char* data() const noexcept { return is_short() ? m_bytes.data() + 1 : heap_chars(); }
    std::string_view view() const noexcept { return { data(), size() }; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const noexcept { return view(); }

    friend bool operator==(const String& lhs, const String& rhs) noexcept { return lhs.view() == rhs.view(); }
    friend std::strong_ordering operator<=>(const String& lhs, const String& rhs) noexcept { return lhs.view() <=> rhs.view(); }

    /// Image support: the characters of a heap string go behind the record,
    /// and the copy in the image refers to them without owning them.
    template<typename Image>
    friend void write_payload(const String& value, Image& image, std::size_t field_position)
    {
        if (value.is_short() || value.heap_size() == 0)
        {
            return;
        }
        const auto chars_position = image.append(value.heap_chars(), value.heap_size(), 1);
        image.template patch<std::uint8_t>(field_position + 1, 0);
        image.template patch<std::int64_t>(field_position + 8, static_cast<std::int64_t>(chars_position - (field_position + 8)));
    }

private:
    std::uint32_t heap_size() const noexcept
    {
        std::uint32_t size;
        std::memcpy(&size, m_bytes.data() + 4, sizeof(size));
        return size;
    }
    std::intptr_t offset_field_address() const noexcept { return reinterpret_cast<std::intptr_t>(m_bytes.data() + 8); }
    const char* heap_chars() const noexcept
    {
        std::int64_t distance;
        std::memcpy(&distance, m_bytes.data() + 8, sizeof(distance));
        return distance == offset::null_offset ? nullptr : reinterpret_cast<const char*>(offset_field_address() + distance);
    }
    void set_heap_chars(const char* chars) noexcept
    {
        const std::int64_t distance = chars == nullptr ? offset::null_offset : reinterpret_cast<std::intptr_t>(chars) - offset_field_address();
        std::memcpy(m_bytes.data() + 8, &distance, sizeof(distance));
    }

    void set_short(std::string_view text) noexcept
    {
        m_bytes.fill(0);
        m_bytes[0] = 1;
        if (!text.empty())
        {
            std::memcpy(m_bytes.data() + 1, text.data(), text.size());
        }
    }

    void assign(std::string_view text)
    {
        if (text.size() <= short_capacity && text.find('\0') == std::string_view::npos)
        {
            set_short(text);
            return;
        }
        auto* chars = new char[text.size()];
        std::memcpy(chars, text.data(), text.size());
        m_bytes.fill(0);
        m_bytes[1] = 1;
        const auto size = static_cast<std::uint32_t>(text.size());
        std::memcpy(m_bytes.data() + 4, &size, sizeof(size));
        set_heap_chars(chars);
    }

    void release() noexcept
    {
        if (is_self_allocated())
        {
            delete[] heap_chars();
        }
        set_short({});
    }

    void swap_owned(String& other) noexcept
    {
        // Offsets are relative to the field, so swapping re-anchors both.
        const std::string_view mine = view();
        const std::string_view theirs = other.view();
        const bool mine_owned = is_self_allocated();
        const bool theirs_owned = other.is_self_allocated();
        std::array<char, 16> mine_bytes = m_bytes;
        m_bytes = other.m_bytes;
        other.m_bytes = mine_bytes;
        if (!is_short())
        {
            rebind(theirs.data(), theirs_owned);
        }
        if (!other.is_short())
        {
            other.rebind(mine.data(), mine_owned);
        }
    }

    void rebind(const char* chars, bool owned) noexcept
    {
        m_bytes[1] = owned ? 1 : 0;
        set_heap_chars(chars);
    }

    alignas(8) std::array<char, 16> m_bytes;
};

static_assert(sizeof(String) == 16);

template<>
struct Hash<String>
{
    std::uint64_t operator()(const String& text) const noexcept { return hash_text(text.view()); }
};

}
