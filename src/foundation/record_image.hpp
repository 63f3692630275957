#pragma once

#include "foundation/hash.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

namespace zub
{

/// A position-independent byte image of one record under construction: the
/// record's own bytes at offset 0, then whatever its containers refer to.
/// Containers store offsets relative to their fields, so copying the finished
/// image as bytes to any aligned address yields a usable record.
class RecordImage
{
public:
    explicit RecordImage(std::vector<std::byte>& bytes) : m_bytes(bytes) { m_bytes.clear(); }

    /// Appends `size` bytes at the next multiple of `alignment` and returns
    /// their position in the image.
    std::size_t append(const void* data, std::size_t size, std::size_t alignment)
    {
        const auto position = (m_bytes.size() + alignment - 1) / alignment * alignment;
        m_bytes.resize(position + size);
        if (size != 0)
        {
            std::memcpy(m_bytes.data() + position, data, size);
        }
        return position;
    }

    template<typename T>
    void patch(std::size_t position, T value) noexcept
    {
        std::memcpy(m_bytes.data() + position, &value, sizeof(T));
    }

    std::span<const std::byte> bytes() const noexcept { return m_bytes; }

private:
    std::vector<std::byte>& m_bytes;
};

/// Records that hold strings, vectors or variants are stored as images in an
/// arena; records of plain fixed-size members are stored by value.
template<typename T>
inline constexpr bool is_flat_record_v = std::is_trivially_copyable_v<T>;

template<typename Image, typename T>
void write_members_payload(const T& value, Image& image, std::size_t field_position);

/// Fields without out-of-line contents contribute nothing beyond their bytes.
template<typename Image, typename T>
    requires is_flat_record_v<T>
void write_payload(const T&, Image&, std::size_t)
{
}

template<typename Image, typename T>
    requires(!is_flat_record_v<T> && HasIdentifyingMembers<T>)
void write_payload(const T& value, Image& image, std::size_t field_position)
{
    write_members_payload(value, image, field_position);
}

/// Visits the identifying members of a record: every field except its own
/// index, which is a plain number without contents behind it.
template<typename Image, typename T>
void write_members_payload(const T& value, Image& image, std::size_t field_position)
{
    const auto* base = reinterpret_cast<const std::byte*>(&value);
    std::apply(
        [&](const auto&... member)
        {
            (write_payload(member, image, field_position + static_cast<std::size_t>(reinterpret_cast<const std::byte*>(&member) - base)),
             ...);
        },
        value.identifying_members());
}

/// Serialises `record` into `scratch` as its image; returns the image bytes.
template<typename T>
std::span<const std::byte> make_record_image(const T& record, std::vector<std::byte>& scratch)
{
    RecordImage image(scratch);
    image.append(&record, sizeof(T), alignof(T));
    write_payload(record, image, 0);
    return image.bytes();
}

}
