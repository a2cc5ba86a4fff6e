#include "FileText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string systemReason(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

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
        result.reason = systemReason(errno);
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
        // The size may have changed since: read at most one byte more than
        // allowed, which tells a file grown too large. Room is made for the
        // size the file has, and more only if it grows while it is read.
        const std::size_t mostRead = maxBytes + 1;
        result.text.resize(std::min(static_cast<std::size_t>(status.st_size) + 1, mostRead));
        std::size_t total = 0;
        while (total < mostRead) {
            if (total == result.text.size())
                result.text.resize(std::min(result.text.size() * 2, mostRead));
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
