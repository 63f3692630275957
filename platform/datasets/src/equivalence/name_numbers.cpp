/*
 * Hands out numbers 0, 1, 2 and so on in order of first request, from one mutex-guarded table; a
 * repeated name gets its earlier number back.
 */
#include "equivalence/name_numbers.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <mutex>
#include <string>

namespace talvo::datasets
{

std::uint32_t name_number(std::string_view name)
{
    static std::mutex lock;
    static boost::unordered_flat_map<std::string, std::uint32_t> numbers;
    std::lock_guard guard(lock);
    const auto [it, inserted] = numbers.try_emplace(std::string(name), static_cast<std::uint32_t>(numbers.size()));
    return it->second;
}

}
