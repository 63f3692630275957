#pragma once

#include "core/model.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace qel::pddl
{
/// Parses a domain; `source` names the text in error messages.
std::shared_ptr<const core::Domain> parse_domain(std::string_view text, const std::string& source);

/// Parses a problem of the given domain.
std::shared_ptr<const core::Problem> parse_problem(std::shared_ptr<const core::Domain> domain, std::string_view text, const std::string& source);
}
