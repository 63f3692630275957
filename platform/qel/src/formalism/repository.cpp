// The planning formalism's layered repository, compiled once; its header's
// declaration exports it.
#include "qel/formalism/repository.hpp"

template class zub::formalism::Repository<qel::formalism::detail::Symbols, qel::formalism::detail::Relations>;
