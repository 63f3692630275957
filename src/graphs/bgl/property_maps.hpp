#pragma once

#include "foundation/checked_lookup.hpp"
#include "graphs/errors.hpp"

#include <boost/property_map/property_map.hpp>

#include <cstdint>

namespace talvo::graphs::bgl
{

/// A Boost.Graph property map over a hash map keyed by vertex or edge index,
/// for the graphs whose indices are sparse. Reading a key that is absent is
/// the checked look-up's failure; writing inserts or overwrites. `Map` may be
/// const for a read-only map.
template<typename Map>
class HashMapPropertyMap
{
public:
    using key_type = typename Map::key_type;
    using value_type = typename Map::mapped_type;
    using reference = const value_type&;
    using category = boost::read_write_property_map_tag;

    explicit HashMapPropertyMap(Map& map) noexcept : m_map(&map) {}

    friend const value_type& get(const HashMapPropertyMap& pmap, const key_type& key) { return zub::checked_at(*pmap.m_map, key); }

    friend void put(const HashMapPropertyMap& pmap, const key_type& key, const value_type& value) { pmap.m_map->insert_or_assign(key, value); }

private:
    Map* m_map;
};

/// A Boost.Graph property map over a vector indexed by vertex or edge index,
/// for the graphs whose indices are dense positions. Reads and writes check
/// the index against the size. `Vector` may be const for a read-only map.
template<typename Vector>
class VectorPropertyMap
{
public:
    using key_type = std::uint32_t;
    using value_type = typename Vector::value_type;
    using reference = const value_type&;
    using category = boost::read_write_property_map_tag;

    explicit VectorPropertyMap(Vector& values) noexcept : m_values(&values) {}

    friend const value_type& get(const VectorPropertyMap& pmap, key_type key) { return (*pmap.m_values)[pmap.checked(key)]; }

    friend void put(const VectorPropertyMap& pmap, key_type key, const value_type& value) { (*pmap.m_values)[pmap.checked(key)] = value; }

private:
    key_type checked(key_type key) const
    {
        if (key >= m_values->size())
        {
            throw_vector_index_out_of_range();
        }
        return key;
    }

    Vector* m_values;
};

/// `Map` as Boost.Graph reads and writes it, with `on_read()` called before
/// every read, so that an algorithm that reads a map at each edge it looks
/// at can be followed step by step, or stopped by an exception of `on_read`.
template<typename Map, typename OnRead>
class ReadFollowedPropertyMap
{
public:
    using key_type = typename boost::property_traits<Map>::key_type;
    using value_type = typename boost::property_traits<Map>::value_type;
    using reference = typename boost::property_traits<Map>::reference;
    using category = typename boost::property_traits<Map>::category;

    ReadFollowedPropertyMap(Map map, OnRead& on_read) noexcept : m_map(map), m_on_read(&on_read) {}

    friend reference get(const ReadFollowedPropertyMap& pmap, const key_type& key)
    {
        (*pmap.m_on_read)();
        return get(pmap.m_map, key);
    }

    friend void put(const ReadFollowedPropertyMap& pmap, const key_type& key, const value_type& value) { put(pmap.m_map, key, value); }

private:
    Map m_map;
    OnRead* m_on_read;
};

}
