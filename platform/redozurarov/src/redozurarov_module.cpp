#include "bindings.hpp"

NB_MODULE(_redozurarov, m)
{
    redozurarov::bind_diagnostics(m);
    redozurarov::bind_dictionaries(m);
}
