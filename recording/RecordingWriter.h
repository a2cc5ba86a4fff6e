#pragma once

#include "Recording.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

// Writes a run to one or more files as it goes. Every pass is handed to the
// system as soon as it is complete, so a run stopped at any moment leaves a
// file that replays up to its last complete pass. A file that cannot be
// written is named once on the error stream and dropped; the game plays on.
class RecordingWriter {
public:
    explicit RecordingWriter(const RecordingHeader& header);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Starts a file under a temporary name beside it and renames it into
    // place once its header is written, so that a file of that name is a
    // recording from start to end. False when it cannot be made.
    bool addFile(const std::filesystem::path& path);

    // One complete pass; checksum only on the passes that carry one.
    void pass(const PassRecord& pass, const std::uint64_t* checksum);
    // The end record: the pass count and the final checksum; closes the files.
    void finish(std::int64_t passCount, std::uint64_t checksum);

    std::size_t fileCount() const { return files.size(); }
    // Bytes written to each file so far.
    std::uint64_t bytesWritten() const { return written; }

private:
    struct Output {
        std::filesystem::path path;
        std::FILE* file;
    };

    void write(std::span<const std::uint8_t> bytes);
    static bool put(Output& output, std::span<const std::uint8_t> bytes);
    void closeAll();

    RecordingEncoder encoder;
    std::vector<std::uint8_t> headerBytes;
    std::vector<Output> files;
    std::uint64_t written = 0;
};
