/*
 * Keeps a growable list whose elements are found by their distance from the list's own offset
 * field. Because that distance depends on the list's address, every transfer recomputes it instead
 * of copying it. A list either owns heap storage or refers to elements inside an image; it
 * destroys and frees only what it owns, and growing a borrowed list first gives it storage of its
 * own. Writing to an image appends the elements and patches the stored fields to a borrowed state.
 */
#pragma once

#include "foundation/errors.hpp"
#include "foundation/hash.hpp"
#include "foundation/offset_pointer.hpp"
#include "foundation/record_image.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <new>
#include <span>
#include <utility>

namespace zub
{

/// The list of stored records: an offset to the elements (null offset when
/// there are none), the count, the capacity and whether the elements are owned.
/// Copies own their elements; images refer to elements stored behind them.
template<typename T>
class Vector
{
public:
    using value_type = T;
    using const_iterator = const T*;
    using iterator = T*;

    Vector() noexcept = default;
    Vector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    template<typename Iterator>
    Vector(Iterator first, Iterator last)
    {
        assign(first, last);
    }
    explicit Vector(std::span<const T> values) { assign(values.begin(), values.end()); }
    Vector(const Vector& other) { assign(other.begin(), other.end()); }
    // Only owned storage can change hands. Borrowed elements are copied, so the new list does not
    // depend on the image, and the source is left as it was.
    Vector(Vector&& other) noexcept
    {
        if (other.m_self_allocated)
        {
            take(other);
        }
        else
        {
            assign(other.begin(), other.end());
        }
    }
    Vector& operator=(const Vector& other)
    {
        if (this != &other)
        {
            // Copying before the release keeps this list intact if an element's copy throws, and
            // keeps the source readable if it is stored within this list's own elements.
            Vector copy(other);
            release();
            take(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept
    {
        if (this != &other)
        {
            // `copy` ends up owning its elements or empty, even when the source was borrowed, so
            // take never passes on a reference into an image.
            Vector copy(std::move(other));
            release();
            take(copy);
        }
        return *this;
    }
    ~Vector() { release(); }

    // Null when there are no elements; begin and end are then equal.
    const T* data() const noexcept { return offset::resolve<const T>(m_offset); }
    T* data() noexcept { return offset::resolve<T>(m_offset); }
    std::uint32_t size() const noexcept { return m_size; }
    std::uint32_t capacity() const noexcept { return m_capacity; }
    bool empty() const noexcept { return m_size == 0; }
    bool is_self_allocated() const noexcept { return m_self_allocated; }

    const T* begin() const noexcept { return data(); }
    const T* end() const noexcept { return data() + m_size; }
    T* begin() noexcept { return data(); }
    T* end() noexcept { return data() + m_size; }
    const T& operator[](std::size_t i) const noexcept { return data()[i]; }
    T& operator[](std::size_t i) noexcept { return data()[i]; }
    operator std::span<const T>() const noexcept { return { data(), m_size }; }

    // Afterwards the list owns its storage, even if a borrowed one already had the capacity. A
    // request below the current size is raised to it, so no element is lost. Growth moves the
    // elements to a new address, which invalidates pointers and iterators.
    void reserve(std::uint32_t wanted)
    {
        if (wanted <= m_capacity && m_self_allocated)
        {
            return;
        }
        wanted = std::max(wanted, m_size);
        T* storage = allocate(wanted);
        std::uint32_t moved = 0;
        try
        {
            // `moved` counts the finished elements, so that a throw destroys exactly those.
            // Elements whose move may throw are copied if they can be, which leaves the old list
            // usable.
            for (; moved < m_size; ++moved)
            {
                ::new (static_cast<void*>(storage + moved)) T(std::move_if_noexcept(data()[moved]));
            }
        }
        catch (...)
        {
            destroy(storage, moved);
            deallocate(storage);
            throw;
        }
        // release sets the count to zero, so it is saved first. The old storage must be let go
        // before the offset is overwritten, since that offset is the only way to find it.
        const auto size = m_size;
        release();
        m_offset = offset::distance_to(m_offset, storage);
        m_size = size;
        m_capacity = wanted;
        m_self_allocated = true;
    }

    template<typename... Args>
    T& emplace_back(Args&&... args)
    {
        if (m_size == std::numeric_limits<std::uint32_t>::max())
        {
            throw_vector_size_too_large();
        }
        if (m_size == m_capacity || !m_self_allocated)
        {
            // Doubling is done in 64 bits because it can pass the 32-bit range: capacities run 1,
            // 2, 4, 8, and 3,000,000,000 would become 6,000,000,000, which is cut to
            // 4,294,967,295.
            const std::uint64_t doubled = std::max<std::uint64_t>(1, std::uint64_t { m_capacity } * 2);
            reserve(static_cast<std::uint32_t>(std::min<std::uint64_t>(doubled, std::numeric_limits<std::uint32_t>::max())));
        }
        T* element = ::new (static_cast<void*>(data() + m_size)) T(std::forward<Args>(args)...);
        // Counted only after construction, so a throwing constructor leaves no unbuilt element
        // inside the list.
        ++m_size;
        return *element;
    }
    void push_back(const T& value) { emplace_back(value); }

    void clear() noexcept
    {
        // An owned list keeps its storage and capacity for reuse; a borrowed one just forgets the
        // elements, which belong to the image.
        if (m_self_allocated)
        {
            destroy(data(), m_size);
            m_size = 0;
        }
        else
        {
            release();
        }
    }

    friend bool operator==(const Vector& lhs, const Vector& rhs) { return std::ranges::equal(lhs, rhs); }
    friend bool operator<(const Vector& lhs, const Vector& rhs)
    {
        return std::lexicographical_compare(lhs.begin(), lhs.end(), rhs.begin(), rhs.end());
    }
    friend bool operator>(const Vector& lhs, const Vector& rhs) { return rhs < lhs; }
    friend bool operator<=(const Vector& lhs, const Vector& rhs) { return !(rhs < lhs); }
    friend bool operator>=(const Vector& lhs, const Vector& rhs) { return !(lhs < rhs); }

    /// Image support: the elements follow the record (aligned for T), the
    /// copy in the image refers to them without owning them, and each
    /// element's own contents follow in turn.
    template<typename Image>
    friend void write_payload(const Vector& value, Image& image, std::size_t field_position)
    {
        if (value.m_size == 0)
        {
            // A list that was filled and cleared still has an offset and a capacity; both are
            // wiped so that the image holds no trace of the heap storage.
            image.template patch<std::int64_t>(field_position, offset::null_offset);
            image.template patch<std::uint32_t>(field_position + 12, 0);
            image.template patch<bool>(field_position + 16, false);
            return;
        }
        const auto elements_position = image.append(value.data(), sizeof(T) * value.m_size, alignof(T));
        // The distance is counted from the list's field within the image: a list at 40 with its
        // elements at 64 stores 24, which holds wherever the image is loaded.
        image.template patch<std::int64_t>(field_position, static_cast<std::int64_t>(elements_position - field_position));
        // Byte 12 is the capacity, set to the count because the image has no spare room; the count
        // at byte 8 needs no patch.
        image.template patch<std::uint32_t>(field_position + 12, value.m_size);
        image.template patch<bool>(field_position + 16, false);
        if constexpr (!is_flat_record_v<T>)
        {
            for (std::uint32_t i = 0; i < value.m_size; ++i)
            {
                // The elements were appended as raw bytes, so their inner offsets still refer to
                // the originals. Each one is patched at its own place in the image, element i
                // lying i * sizeof(T) behind the first.
                write_payload(value[i], image, elements_position + i * sizeof(T));
            }
        }
    }

private:
    // Meant for a list that holds nothing yet, as in the constructors: earlier storage would not
    // be released. The range is walked twice, once to count and once to copy, so single-pass
    // iterators do not fit.
    template<typename Iterator>
    void assign(Iterator first, Iterator last)
    {
        const auto count = static_cast<std::uint64_t>(std::distance(first, last));
        if (count > std::numeric_limits<std::uint32_t>::max())
        {
            throw_vector_size_too_large();
        }
        if (count == 0)
        {
            return;
        }
        T* storage = allocate(static_cast<std::uint32_t>(count));
        std::uint32_t built = 0;
        try
        {
            for (; first != last; ++first, ++built)
            {
                ::new (static_cast<void*>(storage + built)) T(*first);
            }
        }
        catch (...)
        {
            destroy(storage, built);
            deallocate(storage);
            throw;
        }
        m_offset = offset::distance_to(m_offset, storage);
        m_size = built;
        m_capacity = built;
        m_self_allocated = true;
    }

    // This list must hold nothing, since its old fields are overwritten without a release. The
    // elements' address is resolved against the other list's field and measured again from this
    // one: storage at 1000 is 600 from a field at 400, but 400 from a field at 600.
    void take(Vector& other) noexcept
    {
        T* elements = other.data();
        m_offset = offset::distance_to(m_offset, elements);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_self_allocated = std::exchange(other.m_self_allocated, false);
        other.m_offset = offset::null_offset;
    }

    static T* allocate(std::uint32_t count)
    {
        return static_cast<T*>(::operator new(std::size_t { count } * sizeof(T), std::align_val_t { alignof(T) }));
    }
    // The alignment must be the one given to allocate, as aligned new and delete have to match.
    static void deallocate(T* storage) noexcept { ::operator delete(static_cast<void*>(storage), std::align_val_t { alignof(T) }); }
    static void destroy(T* elements, std::uint32_t count) noexcept
    {
        for (std::uint32_t i = 0; i < count; ++i)
        {
            elements[i].~T();
        }
    }

    // Safe to repeat, since the fields return to the empty state. Borrowed elements are neither
    // destroyed nor freed.
    void release() noexcept
    {
        if (m_self_allocated)
        {
            destroy(data(), m_size);
            deallocate(data());
        }
        m_offset = offset::null_offset;
        m_size = 0;
        m_capacity = 0;
        m_self_allocated = false;
    }

    std::int64_t m_offset = offset::null_offset;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 0;
    bool m_self_allocated = false;
};

// write_payload patches fields by fixed byte positions, so the layout matters: 8 + 4 + 4 + 1
// bytes, padded to 24.
static_assert(sizeof(Vector<std::uint32_t>) == 24);

/// A list member hashes like a record of its elements.
template<typename T>
struct Hash<Vector<T>>
{
    std::uint64_t operator()(const Vector<T>& values) const noexcept
    {
        // Starting from the count makes the length part of the hash; the elements are then folded
        // in order, and the sum is folded once more as the single member of a record.
        std::uint64_t seed = values.size();
        for (const auto& value : values)
        {
            hash_combine(seed, Hash<T> {}(value));
        }
        std::uint64_t result = 0;
        hash_combine(result, seed);
        return result;
    }
};

}
