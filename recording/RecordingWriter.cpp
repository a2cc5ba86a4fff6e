#include "RecordingWriter.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

void complain(const std::filesystem::path& path, const std::string& reason)
{
    std::cerr << "cinderwell: cannot record to " << path.string() << ": " << reason << '\n';
}

} // namespace

RecordingWriter::RecordingWriter(const RecordingHeader& header) : headerBytes(encoder.header(header))
{
    written = headerBytes.size();
}

RecordingWriter::~RecordingWriter() { closeAll(); }

bool RecordingWriter::addFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        complain(path, error.message());
        return false;
    }
    std::filesystem::path temporary = path;
    temporary += ".partial-" + std::to_string(::getpid());
    Output output{path, std::fopen(temporary.c_str(), "wb")};
    if (output.file == nullptr) {
        complain(path, std::strerror(errno));
        return false;
    }
    if (!put(output, headerBytes)) {
        std::fclose(output.file);
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        complain(path, error.message());
        std::fclose(output.file);
        std::filesystem::remove(temporary, error);
        return false;
    }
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
    closeAll();
}

void RecordingWriter::write(std::span<const std::uint8_t> bytes)
{
    written += bytes.size();
    std::erase_if(files, [bytes](Output& output) {
        if (put(output, bytes))
            return false;
        std::fclose(output.file);
        return true;
    });
}

// Whole frames only: what the system holds is always a readable recording.
bool RecordingWriter::put(Output& output, std::span<const std::uint8_t> bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), output.file) == bytes.size() && std::fflush(output.file) == 0)
        return true;
    complain(output.path, std::strerror(errno));
    return false;
}

void RecordingWriter::closeAll()
{
    for (Output& output : files)
        std::fclose(output.file);
    files.clear();
}
