#include "graphs/dot.hpp"

namespace talvo::graphs
{

std::string escape_dot_label(std::string_view label)
{
    std::string escaped;
    escaped.reserve(label.size());
    for (const char byte : label)
    {
        switch (byte)
        {
            case '\n':
                escaped += "\\n";
                break;
            case '"':
                escaped += "\\\"";
                break;
            case '\\':
                escaped += "\\\\";
                break;
            case '\r':
                break;
            default:
                escaped += byte;
        }
    }
    return escaped;
}

}
