#include "qel/read_file.hpp"

#include "qel/pddl_error.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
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
}

std::string read_file(const std::string& path, const InterruptedWaitHook& on_interrupt)
{
    if (path.find('\0') != std::string::npos)
        throw std::invalid_argument(fmt::format("the path '{}' holds a NUL character", readable_text(path)));
    const ReadOnlyFile file(path, on_interrupt);
    std::string content;
    struct stat status;
    if (::fstat(file.descriptor(), &status) == 0 && S_ISREG(status.st_mode))
        content.reserve(static_cast<std::size_t>(status.st_size));
    std::array<char, 65536> buffer;
    while (true)
    {
        const ssize_t count = uninterrupted([&] { return ::read(file.descriptor(), buffer.data(), buffer.size()); }, on_interrupt);
        if (count == -1)
            throw FileError(path, errno);
        if (count == 0)
            return content;
        content.append(buffer.data(), static_cast<std::size_t>(count));
    }
}
}
