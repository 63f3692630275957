#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#if defined(__APPLE__)
#include <sys/sysctl.h>
#else
#include <unistd.h>
#endif

namespace talvo::graphs
{

namespace detail
{
constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();

#if defined(__APPLE__)
inline std::uint64_t system_memory_bytes()
{
    std::uint64_t total = 0;
    std::size_t size = sizeof(total);
    return sysctlbyname("hw.memsize", &total, &size, nullptr, 0) == 0 ? total : unlimited;
}

inline std::uint64_t control_group_room_bytes() { return unlimited; }

inline std::uint64_t address_space_used_bytes() { return 0; }
#else
/// MemAvailable counts the page cache that can be dropped; free pages alone
/// would refuse far too early.
inline std::uint64_t system_memory_bytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit)
    {
        if (key == "MemAvailable:")
        {
            return kilobytes * 1024;
        }
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    return pages > 0 && page_size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size) : unlimited;
}

inline std::uint64_t read_number(const char* path)
{
    std::ifstream file(path);
    std::uint64_t value = 0;
    return file >> value ? value : unlimited;
}

inline std::uint64_t control_group_room_bytes()
{
    const std::uint64_t limit = read_number("/sys/fs/cgroup/memory.max");
    if (limit == unlimited)
    {
        return unlimited;
    }
    const std::uint64_t used = read_number("/sys/fs/cgroup/memory.current");
    return used == unlimited || used >= limit ? 0 : limit - used;
}

/// The process's virtual size: the first number of /proc/self/statm, in pages.
inline std::uint64_t address_space_used_bytes()
{
    const std::uint64_t pages = read_number("/proc/self/statm");
    const long page_size = sysconf(_SC_PAGESIZE);
    return pages == unlimited || page_size <= 0 ? 0 : pages * static_cast<std::uint64_t>(page_size);
}
#endif

/// The room left under the address-space limit, which counts the whole
/// virtual size of the process, not only what a computation adds to it.
inline std::uint64_t address_space_room_bytes()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    {
        return unlimited;
    }
    const auto used = address_space_used_bytes();
    const auto allowed = static_cast<std::uint64_t>(limit.rlim_cur);
    return used >= allowed ? 0 : allowed - used;
}
}

/// The number of bytes this process can still allocate without pushing the
/// machine into swapping or past its memory limits, as far as the system
/// tells: the smallest of the memory still available, the room left under a
/// control-group limit and the room left under the address-space limit.
inline std::uint64_t available_memory_bytes()
{
    return std::min({ detail::system_memory_bytes(), detail::control_group_room_bytes(), detail::address_space_room_bytes() });
}

}
