/*
 * Gives stored records two inline holders: one for a value of several possible types, one for a
 * value that may be absent. Both keep a one-byte tag beside raw storage, and the tag alone decides
 * whether an object lives there, so it is set after construction and cleared after destruction. In
 * the variant, apply turns the run-time number back into a static type; copying, comparing,
 * hashing, destroying and image writing go through it. Image writing passes the position of the
 * inner value on to that value's own payload writer.
 */
#pragma once

#include "foundation/errors.hpp"
#include "foundation/hash.hpp"
#include "foundation/record_image.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace zub
{

/// The variant of stored records: a one-byte alternative number (0xFF when
/// empty) followed by the value. Applying a function to an empty variant
/// throws; copying an empty variant gives an empty variant.
template<typename... Ts>
class Variant
{
    // 0xFF is reserved for the empty state, so at most 254 alternatives fit, numbered 0 to 253.
    static_assert(sizeof...(Ts) > 0 && sizeof...(Ts) < 0xFF);

public:
    using index_type = std::uint8_t;
    static constexpr index_type no_value = 0xFF;

    Variant() noexcept = default;

    template<typename T>
        requires(std::is_same_v<std::remove_cvref_t<T>, Ts> || ...)
    Variant(T&& value)
    {
        emplace<std::remove_cvref_t<T>>(std::forward<T>(value));
    }

    // The member initialisers have already made this variant empty, so the reset inside emplace
    // finds nothing to destroy.
    Variant(const Variant& other)
    {
        if (other.has_value())
        {
            other.apply([this](const auto& value) { emplace<std::remove_cvref_t<decltype(value)>>(value); });
        }
    }
    Variant& operator=(const Variant& other)
    {
        if (this != &other)
        {
            // The copy comes before the reset: if copying throws, this variant keeps its value,
            // and a source that lies inside the current value has been copied before that value is
            // destroyed.
            Variant copy(other);
            reset();
            if (copy.has_value())
            {
                copy.apply([this](auto& value) { emplace<std::remove_cvref_t<decltype(value)>>(std::move(value)); });
            }
        }
        return *this;
    }
    ~Variant() { reset(); }

    index_type index() const noexcept { return m_index; }
    bool has_value() const noexcept { return m_index != no_value; }

    template<typename T, typename... Args>
    T& emplace(Args&&... args)
    {
        reset();
        T* value = ::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...);
        // The number is set only once the constructor has returned. If it throws, the variant
        // stays empty after the reset above, and the destructor will not touch a half-built
        // object.
        m_index = index_of<T>();
        return *value;
    }

    template<typename T>
    bool holds() const noexcept
    {
        return m_index == index_of<T>();
    }

    template<typename T>
    const T& get() const
    {
        // A type that is not among the alternatives ends here too, since index_of then gives the
        // number of alternatives, which `m_index` never takes.
        if (!holds<T>())
        {
            throw_variant_wrong_alternative();
        }
        return *std::launder(reinterpret_cast<const T*>(m_storage));
    }

    template<typename F>
    decltype(auto) apply(F&& f) const
    {
        return dispatch<0>(*this, std::forward<F>(f));
    }
    template<typename F>
    decltype(auto) apply(F&& f)
    {
        return dispatch<0>(*this, std::forward<F>(f));
    }

    void reset() noexcept
    {
        if (has_value())
        {
            // The number must still be the old one here, because apply uses it to find the type to
            // destroy.
            apply([](auto& value) { std::destroy_at(&value); });
            m_index = no_value;
        }
    }

    friend bool operator==(const Variant& lhs, const Variant& rhs)
    {
        if (lhs.m_index != rhs.m_index)
        {
            return false;
        }
        // Equal numbers mean that `rhs` holds the same type, so get cannot throw here; two empty
        // variants are equal without a call to apply.
        return !lhs.has_value()
               || lhs.apply([&rhs](const auto& value) { return value == rhs.template get<std::remove_cvref_t<decltype(value)>>(); });
    }
    /// An empty variant orders first, then by alternative number and value.
    friend bool operator<(const Variant& lhs, const Variant& rhs)
    {
        if (lhs.m_index != rhs.m_index)
        {
            // The cast back to one byte wraps the empty state to the front: 0xFF + 1 becomes 0,
            // while alternative 0 becomes 1 and alternative 1 becomes 2.
            return static_cast<index_type>(lhs.m_index + 1) < static_cast<index_type>(rhs.m_index + 1);
        }
        return lhs.has_value()
               && lhs.apply([&rhs](const auto& value) { return value < rhs.template get<std::remove_cvref_t<decltype(value)>>(); });
    }
    friend bool operator>(const Variant& lhs, const Variant& rhs) { return rhs < lhs; }
    friend bool operator<=(const Variant& lhs, const Variant& rhs) { return !(rhs < lhs); }
    friend bool operator>=(const Variant& lhs, const Variant& rhs) { return !(lhs < rhs); }

    template<typename Image>
    friend void write_payload(const Variant& value, Image& image, std::size_t field_position)
    {
        if (value.has_value())
        {
            value.apply(
                [&](const auto& alternative)
                {
                    using A = std::remove_cvref_t<decltype(alternative)>;
                    // A flat record needs no further work in the image. Other alternatives write
                    // their contents behind the record and patch their own fields, so they need
                    // the position of the storage rather than of the variant: with 8-byte
                    // alignment, a variant at 32 has its value at 40.
                    if constexpr (!is_flat_record_v<A>)
                    {
                        write_payload(alternative, image, field_position + offsetof(Variant, m_storage));
                    }
                });
        }
    }

private:
    // Gives the position of the first match: for T = B among A, B, C the flags are false, true,
    // false and the result is 1.
    template<typename T>
    static constexpr index_type index_of() noexcept
    {
        constexpr bool matches[] = { std::is_same_v<T, Ts>... };
        return static_cast<index_type>(std::find(std::begin(matches), std::end(matches), true) - std::begin(matches));
    }

    template<std::size_t I, typename Self, typename F>
    static decltype(auto) dispatch(Self& self, F&& f)
    {
        using Alternative = std::tuple_element_t<I, std::tuple<Ts...>>;
        using Qualified = std::conditional_t<std::is_const_v<Self>, const Alternative, Alternative>;
        if (self.m_index == I)
        {
            return f(*std::launder(reinterpret_cast<Qualified*>(self.m_storage)));
        }
        if constexpr (I + 1 < sizeof...(Ts))
        {
            return dispatch<I + 1>(self, std::forward<F>(f));
        }
        else
        {
            // The empty number 0xFF matches no alternative, so an empty variant arrives here.
            throw_variant_empty();
        }
    }

    index_type m_index = no_value;
    // Large and aligned enough for any alternative; the bytes have no meaning while the variant is
    // empty.
    alignas(Ts...) std::byte m_storage[std::max({ sizeof(Ts)... })];
};

/// A variant member hashes like a record of its alternative number and value.
template<typename... Ts>
struct Hash<Variant<Ts...>>
{
    // The number takes part in the hash, so equal value hashes under different alternatives still
    // feed different members. An empty variant contributes its number 0xFF alone.
    std::uint64_t operator()(const Variant<Ts...>& value) const
    {
        if (!value.has_value())
        {
            return hash_members(std::make_tuple(value.index()));
        }
        const auto value_hash = value.apply([](const auto& alternative) { return Hash<std::remove_cvref_t<decltype(alternative)>> {}(alternative); });
        return hash_members(std::make_tuple(value.index(), value_hash));
    }
};

/// The optional of stored records: a one-byte presence flag (1 = present)
/// followed by the value.
template<typename T>
class Optional
{
public:
    Optional() noexcept = default;
    Optional(const T& value) { emplace(value); }
    Optional(const Optional& other)
    {
        if (other.has_value())
        {
            emplace(*other);
        }
    }
    Optional& operator=(const Optional& other)
    {
        if (this != &other)
        {
            // The old value goes first, so if the copy constructor throws, this optional is left
            // empty rather than unchanged.
            reset();
            if (other.has_value())
            {
                emplace(*other);
            }
        }
        return *this;
    }
    ~Optional() { reset(); }

    // Any flag byte other than 1 counts as absent.
    bool has_value() const noexcept { return m_present == 1; }
    // Does not check the flag: the caller must know that a value is present.
    const T& operator*() const noexcept { return *std::launder(reinterpret_cast<const T*>(m_storage)); }
    const T* operator->() const noexcept { return &**this; }

    template<typename... Args>
    T& emplace(Args&&... args)
    {
        reset();
        T* value = ::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...);
        m_present = 1;
        return *value;
    }
    void reset() noexcept
    {
        if (has_value())
        {
            std::destroy_at(std::launder(reinterpret_cast<T*>(m_storage)));
            m_present = 0;
        }
    }

    friend bool operator==(const Optional& lhs, const Optional& rhs)
    {
        return lhs.has_value() == rhs.has_value() && (!lhs.has_value() || *lhs == *rhs);
    }
    friend bool operator<(const Optional& lhs, const Optional& rhs)
    {
        // Absent orders before present, and two absent optionals are equal, so neither is less.
        if (lhs.has_value() != rhs.has_value())
        {
            return !lhs.has_value();
        }
        return lhs.has_value() && *lhs < *rhs;
    }
    friend bool operator>(const Optional& lhs, const Optional& rhs) { return rhs < lhs; }
    friend bool operator<=(const Optional& lhs, const Optional& rhs) { return !(rhs < lhs); }
    friend bool operator>=(const Optional& lhs, const Optional& rhs) { return !(lhs < rhs); }

    template<typename Image>
    friend void write_payload(const Optional& value, Image& image, std::size_t field_position)
    {
        // The presence flag and a flat value need no patching; only a value with contents outside
        // its own bytes has more to write.
        if constexpr (!is_flat_record_v<T>)
        {
            if (value.has_value())
            {
                write_payload(*value, image, field_position + offsetof(Optional, m_storage));
            }
        }
    }

private:
    std::uint8_t m_present = 0;
    alignas(T) std::byte m_storage[sizeof(T)];
};

template<typename T>
struct Hash<Optional<T>>
{
    // The flag is hashed first, so an absent value differs in its members from a present one whose
    // hash happens to be 0.
    std::uint64_t operator()(const Optional<T>& value) const
    {
        if (!value.has_value())
        {
            return hash_members(std::make_tuple(std::uint8_t { 0 }));
        }
        return hash_members(std::make_tuple(std::uint8_t { 1 }, Hash<T> {}(*value)));
    }
};

}
