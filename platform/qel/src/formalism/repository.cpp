// The planning formalism's layered repository, compiled once.
#include "qel/formalism/repository.hpp"

template class QEL_API zub::formalism::Repository<qel::formalism::detail::Symbols, qel::formalism::detail::Relations>;
