#include "FileMoving.h"

#include "FileWriting.h"
#include "SystemReason.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Far more than a player keeps of one file.
constexpr int mostNames = 1000;

fs::path numbered(const fs::path& stem, int number)
{
    if (number == 1)
        return stem;
    const std::string suffix = std::to_string(number);
    fs::path name = stem;
    name += ".";
    name += suffix;
    return name;
}

// A rename that fails rather than replace a file already there. Where the
// file system cannot rename so, a second hard link and the old name's
// removal do the same.
int renameWithoutReplacing(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

} // namespace

std::variant<fs::path, std::string> moveToFreeName(const fs::path& from, const fs::path& stem)
{
    for (int number = 1; number <= mostNames; ++number) {
        const fs::path to = numbered(stem, number);
        const int error = renameWithoutReplacing(from, to);
        if (error == 0) {
            flushFolder(to.parent_path());
            return to;
        }
        if (error != EEXIST)
            return systemReason(error);
    }
    return "every name from " + stem.filename().string() + " to " + numbered(stem, mostNames).filename().string() +
           " is taken";
}
