#include "RecordingWriter.h"

#include "FileWriting.h"
#include "SystemReason.h"
#include "VisibleText.h"

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Why the regular file at target (or nothing there) is not the recording's
// to replace: a recording replaces only an earlier recording or an empty
// file, never a file it could not look into.
std::optional<std::string> notOursToReplace(const fs::path& target)
{
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        return "cannot be read (" + systemReason(errno) + "), and the recording would replace it";
    }
    std::optional<std::string> reason;
    struct stat status {};
    std::array<char, recordingTag.size()> start{};
    std::size_t count = 0;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = "is not a regular file (a device, a pipe or a socket)";
    } else {
        while (count < start.size()) {
            const ssize_t got = ::read(fd, start.data() + count, start.size() - count);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                reason = "cannot be read (" + systemReason(errno) + "), and the recording would replace it";
            if (got <= 0)
                break;
            count += static_cast<std::size_t>(got);
        }
    }
    ::close(fd);
    if (!reason && !recordingTag.starts_with(std::string_view(start.data(), count)))
        reason = "holds something other than a Cinderwell recording, and the recording would replace it";
    return reason;
}

} // namespace

RecordingWriter::RecordingWriter(const RecordingHeader& header, std::ostream& complaints)
    : headerBytes(encoder.header(header)), complaints(complaints)
{
    written = headerBytes.size();
}

RecordingWriter::~RecordingWriter() { closeAll(); }

void RecordingWriter::complain(const fs::path& path, const std::string& reason)
{
    complaints << "cinderwell: cannot record to " << visibleText(path.string()) << ": " << reason << '\n';
}

bool RecordingWriter::addFile(const fs::path& path)
{
    const auto where = writeTargetFor(path);
    if (const auto* reason = std::get_if<std::string>(&where)) {
        complain(path, *reason);
        return false;
    }
    const fs::path target = std::get<fs::path>(where);
    if (const auto reason = notOursToReplace(target)) {
        complain(path, *reason);
        return false;
    }
    std::error_code error;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    if (error) {
        complain(path, error.message());
        return false;
    }
    // A name of its own that nothing had: O_EXCL and O_NOFOLLOW make sure
    // the file is new, whatever appeared there since the name was chosen.
    const fs::path temporary = temporaryNameBeside(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modeFor(target));
    if (fd < 0) {
        complain(path, systemReason(errno));
        return false;
    }
    Output output{path, ::fdopen(fd, "wb")};
    if (output.file == nullptr) {
        complain(path, systemReason(errno));
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    bool made = put(output, headerBytes);
    if (made && ::fsync(fd) != 0) {
        complain(path, systemReason(errno));
        made = false;
    }
    if (made && ::rename(temporary.c_str(), target.c_str()) != 0) {
        complain(path, systemReason(errno));
        made = false;
    }
    if (!made) {
        std::fclose(output.file);
        ::unlink(temporary.c_str());
        return false;
    }
    flushFolder(target.parent_path());
    files.push_back(output);
    return true;
}

void RecordingWriter::pass(const PassRecord& pass, const std::uint64_t* checksum)
{
    write(encoder.pass(pass, checksum));
}

void RecordingWriter::finish(std::int64_t passCount, std::uint64_t checksum)
{
    write(encoder.end(passCount, checksum));
    for (Output& output : files)
        if (::fsync(::fileno(output.file)) != 0)
            complain(output.path, systemReason(errno));
    closeAll();
}

void RecordingWriter::write(std::span<const std::uint8_t> bytes)
{
    written += bytes.size();
    std::erase_if(files, [this, bytes](Output& output) {
        if (put(output, bytes))
            return false;
        std::fclose(output.file);
        return true;
    });
}

// A whole frame at a time, handed to the system at once: what it holds is a
// readable recording, and a write cut short (the disk full) leaves only the
// first bytes of a frame, which a replay passes over.
bool RecordingWriter::put(Output& output, std::span<const std::uint8_t> bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), output.file) == bytes.size() && std::fflush(output.file) == 0)
        return true;
    complain(output.path, systemReason(errno));
    return false;
}

void RecordingWriter::closeAll()
{
    for (Output& output : files)
        std::fclose(output.file);
    files.clear();
}
