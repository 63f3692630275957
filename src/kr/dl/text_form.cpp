/*
 * Appends a name in double quotes, escaped by fmt's `{:?}` presentation.
 */
#include "kr/dl/text_form.hpp"

namespace talvo::kr::dl
{

fmt::appender write_quoted_name(fmt::appender out, std::string_view name) { return fmt::format_to(out, "{:?}", name); }

}
