#include "bindings.hpp"

#include "foundation/python/module_entry.hpp"

ZUB_MODULE(_redozurarov, m)
{
    redozurarov::bind_diagnostics(m);
    redozurarov::bind_dictionaries(m);
}
