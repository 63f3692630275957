#pragma once

#include <exception>
#include <string>

/// Runs `callable` and returns the message of the `Exception` it throws, or
/// "no error" when it returns normally. Any other exception propagates.
template<typename Exception = std::exception, typename Callable>
std::string message_of(Callable&& callable)
{
    try
    {
        callable();
    }
    catch (const Exception& error)
    {
        return error.what();
    }
    return "no error";
}
