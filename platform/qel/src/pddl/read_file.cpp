#include "qel/read_file.hpp"

#include "qel/pddl_error.hpp"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace qel
{
namespace
{
/// The result of `call`, a system call that gives -1 and sets errno when it
/// fails, made again after each interruption by a signal with `on_interrupt`
/// run first: -1 with errno set only for a failure of another cause.
template<typename Call>
auto uninterrupted(const Call& call, const InterruptedWaitHook& on_interrupt)
{
    while (true)
    {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
        if (on_interrupt)
            on_interrupt();
    }
}

/// A file open for reading, closed at the end of its lifetime.
class ReadOnlyFile
{
public:
    /// Throws FileError where the file at `path` cannot be opened.
    ReadOnlyFile(const std::string& path, const InterruptedWaitHook& on_interrupt) :
        m_descriptor(uninterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }, on_interrupt))
    {
        if (m_descriptor == -1)
            throw FileError(path, errno);
    }
    ~ReadOnlyFile() { ::close(m_descriptor); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

/// The bytes that one read takes at most: what a pipe's buffer holds.
constexpr std::size_t chunk_bytes = 64 * 1024;
}

/// Reads chunk by chunk through a buffer on the heap, which stays in the
/// cache, appending each chunk to the content, whose room a regular file's
/// size reserves: no buffer on the stack, whose thread may have less than a
/// chunk left (32 KiB in all on the smallest that Python allows).
std::string read_file(const std::string& path, const InterruptedWaitHook& on_interrupt)
{
    if (path.find('\0') != std::string::npos)
        throw std::invalid_argument(fmt::format("the path '{}' holds a NUL character", readable_text(path)));
    const ReadOnlyFile file(path, on_interrupt);
    std::string content;
    struct stat status;
    if (::fstat(file.descriptor(), &status) == 0 && S_ISREG(status.st_mode))
        content.reserve(static_cast<std::size_t>(status.st_size));
    const auto chunk = std::make_unique_for_overwrite<char[]>(chunk_bytes);
    while (true)
    {
        const ssize_t count = uninterrupted([&] { return ::read(file.descriptor(), chunk.get(), chunk_bytes); }, on_interrupt);
        if (count == -1)
            throw FileError(path, errno);
        if (count == 0)
            return content;
        content.append(chunk.get(), static_cast<std::size_t>(count));
    }
}
}
