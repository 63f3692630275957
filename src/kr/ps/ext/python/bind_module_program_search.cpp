#include "datasets/python/tag_names.hpp"
#include "kr/ps/ext/execution/successor_expander.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/python/search_entry.hpp"

namespace talvo::python
{

namespace
{
constexpr const char* search_doc =
    "Search the program's execution states on the task for a proof, without the interpreter lock. "
    "While the search runs, the task context's search context is marked busy: a second search over it, "
    "its successor expanders, evaluation contexts of its execution repositories and feature evaluation "
    "on them raise RuntimeError. The program's policy repository is not guarded: other threads must not "
    "change it meanwhile. The results keep the task context and the program alive.";

/// The search function of tag T; the results keep the task context and the
/// program alive, whose repositories their graph's labels view.
template<typename T>
void bind_search_function(nb::module_& m)
{
    m.def(tagged_function_name<T>("find_", "_solution").c_str(),
          &SearchEntry<&kr::ps::ext::find_solution<T>>::call,
          nb::arg("task_context"),
          nb::arg("program"),
          nb::arg("options"),
          nb::keep_alive<0, 1>(),
          nb::keep_alive<0, 2>(),
          search_doc);
}
}

void bind_module_program_search_functions(nb::module_& m)
{
    bind_search_function<qel::GroundTag>(m);
    bind_search_function<qel::LiftedTag>(m);
}

}
