/*
 * Saves a picture so that its final name appears once the contents are complete and flushed.
 * create() makes the folder, opens a temporary file in it, lets the caller's function fill it,
 * checks, flushes and closes it, then tries names with rising copy numbers until one is free. The
 * folder's descriptor is held throughout, so opening, renaming and deleting by name act on one
 * folder even if its path changes meanwhile.
 */
#include "PictureFile.h"

#include "Descriptor.h"
#include "FileWriting.h"
#include "PictureName.h"
#include "SaveError.h"
#include "SystemReason.h"
#include "VisibleText.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int mostCopies = 10'000;
constexpr int temporaryTries = 100;

// The process id and the counter tell files apart between and within running processes; the clock
// helps when a process id comes round again and an old file was left behind.
std::string temporaryName(std::string_view extension, int attempt)
{
    static std::atomic<std::uint32_t> counter{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    char name[96];
    std::snprintf(name, sizeof name, ".cinderwell-partial-%ld-%u-%llx-%d", static_cast<long>(::getpid()),
                  counter.fetch_add(1), static_cast<unsigned long long>(now & 0xFFFFFFFFFFull), attempt);
    return std::string(name) + std::string(extension);
}

// A new file of our own in the folder, never one that was there.
Descriptor openTemporary(int folder, std::string_view extension, std::string& name, int& error)
{
    // O_EXCL makes opening fail on a taken name, a symbolic link included, so EEXIST means trying
    // another name. Other errors end the search.
    for (int attempt = 0; attempt < temporaryTries; ++attempt) {
        name = temporaryName(extension, attempt);
        const int descriptor =
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
        if (descriptor >= 0)
            return Descriptor(descriptor);
        if (errno != EEXIST) {
            error = errno;
            return Descriptor();
        }
    }
    error = EEXIST;
    return Descriptor();
}

// The temporary name still leads to the regular file we opened: the
// contents may have been written by path.
bool stillOurs(int folder, const std::string& name, int descriptor)
{
    // Device and inode together identify a file. A writer that builds its own file and renames it
    // over the path would leave the descriptor on the old one, and the flush would reach the wrong
    // contents.
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Gives the temporary file the name, unless a file has it: 0, EEXIST, or
// another error. Where the file system cannot rename without replacing,
// a second link is made instead, which fails the same way on a taken name.
int placeUnder(int folder, const std::string& temporary, const std::string& name)
{
    if (::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // These mean that the call or its flag is not supported here; any other error, EEXIST among
    // them, is the real answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    if (::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0)
        return errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    return 0;
}

} // namespace

// Tries mkdir first and looks afterwards, so a folder made by another process in between is no
// failure. For /a/b/c it makes /a, /a/b and /a/b/c in turn, passing over the root. stat follows
// links, so a link to a folder counts as one.
std::string makeFolders(const std::filesystem::path& folder)
{
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (part == made.root_path() || part == "." || part.empty())
            continue;
        if (::mkdir(made.c_str(), 0755) == 0)
            continue;
        // Kept at once, since stat may overwrite errno.
        const int error = errno;
        struct stat status {};
        if (error == EEXIST && ::stat(made.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode))
                continue;
            return cannotSave(folder, visibleText(made.string()) + " is not a folder");
        }
        return cannotSave(made, systemReason(error));
    }
    return {};
}

PictureFile PictureFile::create(const std::filesystem::path& folder, const std::tm& taken, std::string_view extension,
                                const PictureContents& contents)
{
    const std::filesystem::path wanted = folder / pictureName(taken, extension);
    if (std::string failed = makeFolders(folder); !failed.empty())
        return PictureFile{{}, std::move(failed)};
    const Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid())
        return PictureFile{{}, cannotSave(folder, systemReason(errno))};

    std::string temporary;
    int error = 0;
    Descriptor file = openTemporary(directory.get(), extension, temporary, error);
    if (!file.valid())
        return PictureFile{{}, cannotSave(wanted, systemReason(error))};
    auto failWith = [&](const std::string& reason) {
        file.reset();
        ::unlinkat(directory.get(), temporary.c_str(), 0);
        return PictureFile{{}, cannotSave(wanted, reason)};
    };

    std::string reason;
    try {
        reason = contents(folder / temporary, file.get());
    } catch (const std::exception& thrown) {
        reason = thrown.what();
    }
    if (!reason.empty())
        return failWith(reason);
    if (!stillOurs(directory.get(), temporary, file.get()))
        return failWith("the file was replaced while it was being written");
    // Flushed before the rename, or a crash could leave the final name on a file with missing
    // contents.
    if (std::string unflushed = flushToDisk(file.get()); !unflushed.empty())
        return failWith(unflushed);
    // Some file systems report a failed write only at close.
    if (const int closeError = file.close(); closeError != 0)
        return failWith(systemReason(closeError));

    // placeUnder tests and takes a name in one step, so no other program can slip in between a
    // check and the rename.
    for (int copy = 1; copy <= mostCopies; ++copy) {
        const std::string name = pictureName(taken, extension, copy);
        const int placed = placeUnder(directory.get(), temporary, name);
        if (placed == EEXIST)
            continue;
        if (placed != 0)
            return failWith(systemReason(placed));
        ::fsync(directory.get()); // the name itself on the disk; a folder that cannot say so is no failure
        return PictureFile{folder / name, {}};
    }
    return failWith("every name for that second is taken");
}
