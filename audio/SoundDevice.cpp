/*
 * Tries the default OpenAL output once and puts any reason for silence into a single line.
 * Standard error is diverted to a scratch file during the attempt, then restored and searched for
 * the most useful message. That text is used only when no device opens; otherwise the device's
 * name decides.
 */
#include "SoundDevice.h"

#include <AL/alc.h>

#include <cstdio>
#include <sstream>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view nullOutputName = "No Output"; // OpenAL Soft's null backend
constexpr std::string_view errorMark = "(EE) ";

// Sends the process's standard error to a scratch file for as long as it
// lives, then puts it back; what was written can be read in between.
class CaughtStderr {
public:
    // If the scratch file or the duplicate descriptor can't be had, saved stays -1, standard error
    // is left alone and release returns nothing.
    CaughtStderr()
    {
        std::fflush(stderr);
        scratch = std::tmpfile();
        saved = scratch != nullptr ? dup(STDERR_FILENO) : -1;
        if (saved >= 0)
            dup2(fileno(scratch), STDERR_FILENO);
    }
    ~CaughtStderr()
    {
        release();
        if (scratch != nullptr)
            std::fclose(scratch);
    }
    CaughtStderr(const CaughtStderr&) = delete;
    CaughtStderr& operator=(const CaughtStderr&) = delete;

    // Restores standard error and returns what was written to it meanwhile.
    std::string release()
    {
        if (saved < 0)
            return {};
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        // Marks the restoring as done, so the destructor's call after an explicit release does
        // nothing.
        saved = -1;
        std::string written;
        // The redirected descriptor shares its file position with scratch, which now stands at the
        // end of what was written.
        std::rewind(scratch);
        char chunk[512];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, scratch)) > 0)
            written.append(chunk, got);
        return written;
    }

private:
    std::FILE* scratch = nullptr;
    int saved = -1;
};

} // namespace

std::string backendComplaint(const std::string& written)
{
    std::istringstream lines(written);
    std::string line;
    std::string complaint;
    std::string lastLine;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        lastLine = line;
        const std::size_t mark = line.find(errorMark);
        if (mark != std::string::npos)
            complaint = line.substr(mark + errorMark.size());
    }
    // A later unmarked line doesn't displace a marked error; with no marked text, the last
    // non-empty line is returned whole.
    return complaint.empty() ? lastLine : complaint;
}

std::optional<std::string> soundOffReason()
{
    CaughtStderr caught;
    ALCdevice* device = alcOpenDevice(nullptr);
    std::string name;
    if (device != nullptr) {
        // The name is copied before the close because the string belongs to the library.
        if (const ALCchar* specifier = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER))
            name = specifier;
        alcCloseDevice(device);
    }
    const std::string complaint = backendComplaint(caught.release());
    if (device == nullptr)
        return "no audio output could be opened" + (complaint.empty() ? std::string() : " (" + complaint + ")");
    if (name == nullOutputName)
        return "the only audio output is OpenAL's null device, which plays to nowhere";
    return std::nullopt;
}
