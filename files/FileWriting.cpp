/*
 * Replaces a file's contents so that its name leads to either the old bytes or the new, not a
 * mixture. writeFileAtomically resolves symbolic links to the real target, creates a temporary
 * file in that target's folder, writes, flushes and closes it, then renames it over the target.
 * The helpers report failure as text, an empty string meaning success, and a failure once the
 * temporary file exists removes it.
 */
#include "FileWriting.h"

#include "Descriptor.h"
#include "SystemReason.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int linkLimit = 40;

std::string kindReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    return "is not a regular file (a device, a pipe or a socket)";
}


} // namespace

std::variant<fs::path, std::string> writeTargetFor(const fs::path& path)
{
    fs::path target = path;
    // Forty links can be followed, the last lookup inspecting where they end; a longer chain or a
    // loop falls through to ELOOP.
    for (int links = 0; links <= linkLimit; ++links) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return target;
            return systemReason(errno);
        }
        if (S_ISREG(status.st_mode))
            return target;
        if (!S_ISLNK(status.st_mode))
            return kindReason(status.st_mode);
        std::error_code error;
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            return error.message();
        // A relative link counts from the folder holding it: saves/world pointing to old/world
        // becomes saves/old/world.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return systemReason(ELOOP);
}

fs::path temporaryNameBeside(const fs::path& target)
{
    // The process id separates running games and the counter separates calls, on any thread:
    // process 812's first call for saves/world gives saves/.world.new-812-0.
    static std::atomic<unsigned> calls{0};
    std::string name = ".";
    name.append(target.filename().string());
    name.append(".new-");
    name.append(std::to_string(::getpid()));
    name.append("-");
    name.append(std::to_string(calls.fetch_add(1)));
    return target.parent_path() / name;
}

mode_t modeFor(const fs::path& target)
{
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0)
        return status.st_mode & 07777;
    return 0644;
}

std::string writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return systemReason(errno);
        if (count == 0)
            return systemReason(EIO); // a write that takes nothing would go on for ever
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return {};
}

std::string flushToDisk(int descriptor)
{
    return ::fsync(descriptor) == 0 ? std::string() : systemReason(errno);
}

void flushFolder(const fs::path& folder)
{
    // A bare file name has an empty parent path, which open would reject.
    const fs::path name = folder.empty() ? fs::path(".") : folder;
    Descriptor fd(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

std::optional<std::string> writeFileAtomically(const fs::path& path, std::string_view bytes)
{
    const auto where = writeTargetFor(path);
    if (const auto* reason = std::get_if<std::string>(&where))
        return *reason;
    const fs::path& target = std::get<fs::path>(where);
    const fs::path temporary = temporaryNameBeside(target);
    // O_EXCL refuses a name already taken, and that failure returns before any unlink, so the file
    // there is neither overwritten nor removed.
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modeFor(target)));
    if (fd.get() < 0)
        return systemReason(errno);
    std::string failed = writeAll(fd.get(), bytes);
    if (failed.empty())
        failed = flushToDisk(fd.get());
    // Closed by hand only while nothing has failed, since close may still report a write error;
    // otherwise the destructor closes it.
    if (const int closeError = failed.empty() ? fd.close() : 0; closeError != 0)
        failed = systemReason(closeError);
    if (!failed.empty()) {
        ::unlink(temporary.c_str());
        return failed;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return systemReason(error);
    }
    flushFolder(target.parent_path());
    return std::nullopt;
}
