#pragma once

#include "Recording.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <span>
#include <vector>

// Writes a run to one or more files as it goes. Every pass is handed to the
// system as soon as it is complete, so a run stopped at any moment leaves a
// file that replays up to its last complete pass. A file that cannot be
// written is named once on the error stream and dropped; the game plays on.
class RecordingWriter {
public:
    // complaints: where the one line about a file that cannot be written goes.
    explicit RecordingWriter(const RecordingHeader& header, std::ostream& complaints = std::cerr);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Starts a file at path, or at the file a symbolic link there leads to
    // (the link stays). Only a regular file or a name not taken yet is
    // written: a folder, a device, a pipe or a socket is refused, and so is
    // a file that holds something other than a recording, or one that cannot
    // be read, since the recording would replace it. The header goes to a new
    // file beside the target, is flushed to the disk and only then renamed
    // into place, so that a file of that name is a recording from start to
    // end. False, with the one line said, when the file is not made.
    bool addFile(const std::filesystem::path& path);

    // One complete pass; checksum only on the passes that carry one.
    void pass(const PassRecord& pass, const std::uint64_t* checksum);
    // The end record: the pass count and the final checksum; flushes the
    // files to the disk and closes them.
    void finish(std::int64_t passCount, std::uint64_t checksum);

    std::size_t fileCount() const { return files.size(); }
    // Bytes written to each file so far.
    std::uint64_t bytesWritten() const { return written; }

private:
    struct Output {
        std::filesystem::path path; // as it was given, for the messages
        std::FILE* file;
    };

    void write(std::span<const std::uint8_t> bytes);
    bool put(Output& output, std::span<const std::uint8_t> bytes);
    void complain(const std::filesystem::path& path, const std::string& reason);
    void closeAll();

    RecordingEncoder encoder;
    std::vector<std::uint8_t> headerBytes;
    std::vector<Output> files;
    std::uint64_t written = 0;
    std::ostream& complaints;
};
