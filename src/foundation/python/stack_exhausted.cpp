/*
 * Registers a nanobind exception translator that turns StackExhausted into Python's
 * RecursionError.
 */
#include "foundation/python/stack_exhausted.hpp"

#include "foundation/stack_room.hpp"

#include <Python.h>
#include <nanobind/nanobind.h>

#include <exception>

namespace zub::python
{

namespace
{
void translate_stack_exhausted(const std::exception_ptr& exception, void*)
{
    try
    {
        // Exceptions of other types escape the handler below, which tells nanobind to try its next
        // translator.
        std::rethrow_exception(exception);
    }
    catch (const StackExhausted& error)
    {
        PyErr_SetString(PyExc_RecursionError, error.what());
    }
}
}

void register_stack_exhausted_translation() { nanobind::register_exception_translator(&translate_stack_exhausted); }

}
