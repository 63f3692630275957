#pragma once

// The third-party and standard headers that nearly every unit parses,
// compiled once per target as the start of its precompiled header. Only
// headers that change with the toolchain belong here; a target adds the few
// project headers that most of its units spend their time on.

#include <boost/unordered/unordered_flat_map.hpp>
#include <boost/unordered/unordered_flat_set.hpp>
#include <fmt/format.h>

// The formatting engine behind fmt::format and fmt::format_to is compiled
// once in the shared fmt library; fmt 9's header does not say so (later
// versions do), and every unit that formats would compile it again.
#if !defined(FMT_HEADER_ONLY) && FMT_VERSION < 100000
extern template FMT_API void fmt::detail::vformat_to(fmt::detail::buffer<char>&, fmt::string_view, fmt::basic_format_args<FMT_BUFFER_CONTEXT(char)>, fmt::detail::locale_ref);
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>
