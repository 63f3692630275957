#pragma once

// The keyword text forms of the extended policy family: the body forms of the
// seven module rule kinds and of a rule variant, and the memory lines of a
// rule group. Every writer writes at the stream's indentation level (see
// kr/ps/text_form.hpp) and leaves the level as it found it, also when a
// look-up fails: what was written before stays in the stream. Names are
// written bare where one bare word reads them back, else quoted
// (kr/name_text.hpp); a do rule's action name is always quoted.

#include "foundation/index.hpp"
#include "kr/ps/policy_types.hpp"
#include "kr/ps/repository_fwd.hpp"

#include <ostream>
#include <string>

namespace talvo::kr::ps::ext
{
using Repository = ps::Repository<ExtFamilyTag>;

/// The body form of the rule of kind K: its keyword line, its lines one
/// level deeper and the closing ")" at the stream's level, without a
/// newline. Missing records raise std::out_of_range "Symbol index not found
/// in local repository.", empty variants std::runtime_error "variant::apply:
/// no value". Compiled once for the seven kinds.
template<typename K>
void print_rule_body(std::ostream& out, const Repository& repository, zub::Index<Rule<K>> rule);

/// The body form of the rule that the rule variant names.
void print_rule_body(std::ostream& out, const Repository& repository, zub::Index<ps::Rule<ExtFamilyTag>> rule);

/// The source and target memory lines of the rule that the rule variant
/// names, each ending with a newline.
void print_memory_lines(std::ostream& out, const Repository& repository, zub::Index<ps::Rule<ExtFamilyTag>> rule);

/// The body forms at level 0, as the views print.
template<typename K>
std::string text_of(const Repository& repository, zub::Index<Rule<K>> rule);
}

namespace talvo::kr::ps
{
/// The body form of the rule that the rule variant names, at level 0.
std::string text_of(const ext::Repository& repository, zub::Index<Rule<ExtFamilyTag>> rule);
}
