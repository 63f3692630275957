#pragma once

#include <boost/unordered/unordered_flat_map.hpp>
#include <nanobind/nanobind.h>
#include <nanobind/stl/detail/nb_dict.h>

namespace nanobind::detail
{

/// Flat hash maps cross as dicts (from any mapping), like the standard maps.
template<typename Key, typename Value, typename Hash, typename Equal, typename Allocator>
struct type_caster<boost::unordered_flat_map<Key, Value, Hash, Equal, Allocator>> :
    dict_caster<boost::unordered_flat_map<Key, Value, Hash, Equal, Allocator>, Key, Value>
{
};

}
