#include "FileText.h"

#include "SystemReason.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

FileText readWholeFile(const std::string& path)
{
    FileText result;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.reason = systemReason(errno);
        return result;
    }
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        result.text.append(buffer, count);
    if (std::ferror(file.get())) {
        result.reason = systemReason(errno);
        result.text.clear();
        return result;
    }
    result.read = true;
    return result;
}

namespace {

std::string notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    return "is not a regular file (a device, a pipe or a socket)";
}

std::string tooLargeReason(std::size_t maxBytes)
{
    return "is larger than " + std::to_string(maxBytes) + " bytes";
}

} // namespace

FileText readRegularFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    FileText result;
    // Opened without waiting, so that a pipe with no writer cannot hold the
    // game; what it is decides before a byte is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A socket cannot be opened at all; it is named for what it is.
        const int error = errno;
        struct stat status {};
        const bool other = ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
        result.reason = other ? notRegularReason(status.st_mode) : systemReason(error);
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        result.reason = systemReason(errno);
    } else if (!S_ISREG(status.st_mode)) {
        result.reason = notRegularReason(status.st_mode);
    } else if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        result.reason = tooLargeReason(maxBytes);
    } else {
        // The size may have changed since: the buffer grows as the file
        // does, up to one byte more than allowed, which tells a file grown
        // too large; a small file costs only its own size.
        const std::size_t limit = maxBytes + 1;
        result.text.resize(std::min(limit, static_cast<std::size_t>(status.st_size) + 1));
        std::size_t total = 0;
        while (true) {
            if (total == result.text.size()) {
                if (total == limit)
                    break;
                result.text.resize(std::min(limit, total * 2));
            }
            const ssize_t count = ::read(fd, result.text.data() + total, result.text.size() - total);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                result.reason = systemReason(errno);
                break;
            }
            if (count == 0)
                break;
            total += static_cast<std::size_t>(count);
        }
        result.text.resize(total);
        if (result.reason.empty() && total > maxBytes)
            result.reason = tooLargeReason(maxBytes);
        result.read = result.reason.empty();
        if (!result.read)
            result.text.clear();
    }
    ::close(fd);
    return result;
}
