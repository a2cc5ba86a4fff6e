#include "StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace {

bool isOpen(int descriptor)
{
    return fcntl(descriptor, F_GETFD) != -1 || errno != EBADF;
}

// open() takes the lowest free descriptor; should a lower one have been taken
// meanwhile, the new one is moved into place.
bool fillWithNullDevice(int descriptor)
{
    const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened == -1)
        return false;
    if (opened == descriptor)
        return true;
    const bool moved = dup2(opened, descriptor) == descriptor;
    close(opened);
    return moved;
}

} // namespace

bool fillClosedStandardStreams()
{
    bool filled = true;
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (!isOpen(descriptor))
            filled = fillWithNullDevice(descriptor) && filled;
    return filled;
}
