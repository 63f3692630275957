#pragma once

#include "qel/export.hpp"

#include <functional>
#include <string>

namespace qel
{
/// Run by `read_file` each time a signal interrupts one of its waits (for a
/// writer to open a FIFO, for the next bytes of a pipe), before it waits
/// again: a caller that has signal handlers to run runs them here. What it
/// throws ends the read, with the file closed, and passes on. None (empty)
/// waits again at once.
using InterruptedWaitHook = std::function<void()>;

/// The bytes of the file at `path`, read to its end however slowly they
/// arrive (a pipe, a FIFO, a terminal), with no state of the caller's touched
/// but through `on_interrupt`. Throws FileError with the system's error number
/// where the file cannot be opened or read, and std::invalid_argument for a
/// path holding a NUL character.
QEL_API std::string read_file(const std::string& path, const InterruptedWaitHook& on_interrupt = {});
}
