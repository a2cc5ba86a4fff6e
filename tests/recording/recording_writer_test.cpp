// Where a recording may be written: only a regular file that holds a
// recording (or nothing), or a name not taken yet, through symbolic links
// that stay links. Anything else is refused with one line and left as it was,
// and the other files of the run are written all the same.
#include "CaseName.h"
#include "FileWriting.h"
#include "Recording.h"
#include "RecordingWriter.h"
#include "SocketFile.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* version = "9.8.7";
constexpr std::int64_t passCount = 40;

RecordingHeader header()
{
    return RecordingHeader{version, 17u, 200, 200, 1, StepKind::Banded, {}};
}

PassRecord passNumber(std::int64_t i)
{
    PassRecord pass;
    pass.input.dHeld = i % 10 < 5;
    pass.input.mouseX = static_cast<std::int32_t>(300 + i);
    pass.input.mouseY = 200;
    return pass;
}

// A whole run of passCount passes, to each file the writer took.
void writeRun(RecordingWriter& writer)
{
    for (std::int64_t i = 0; i < passCount; ++i)
        writer.pass(passNumber(i), nullptr);
    writer.finish(passCount, 0xABCDu);
}

std::string bytesOfRun()
{
    const TemporaryFolder folder;
    std::ostringstream complaints;
    RecordingWriter writer(header(), complaints);
    writer.addFile(folder / "run.cwrec");
    writeRun(writer);
    return TemporaryFolder::read(folder / "run.cwrec");
}

// Whether the file at path reads as the whole run writeRun writes.
bool holdsTheWholeRun(const fs::path& path)
{
    const std::string text = TemporaryFolder::read(path);
    const auto result = readRecording(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), version);
    const auto* recording = std::get_if<Recording>(&result);
    return recording != nullptr && recording->finished &&
           recording->passes.size() == static_cast<std::size_t>(passCount);
}

// Names in the folder that start with a dot: a temporary file left behind.
std::vector<std::string> hiddenNamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with("."))
            names.push_back(entry.path().filename().string());
    return names;
}

// What is laid at the test's folder before --record names `name` in it, and
// what the writer must do: write the run to `written` (through any link), or
// refuse with `line`, where PATH stands for the path as given.
struct RecordTarget {
    const char* what;
    const char* name;
    std::function<void(const TemporaryFolder&)> lay;
    const char* written; // the file the run lands in, or nullptr when refused
    const char* line;    // the refusal, when refused
};

const RecordTarget targets[] = {
    {"nothing yet", "run.cwrec", [](const TemporaryFolder&) {}, "run.cwrec", nullptr},
    {"an earlier recording", "run.cwrec",
     [](const TemporaryFolder& f) { TemporaryFolder::write(f / "run.cwrec", bytesOfRun().substr(0, 60)); },
     "run.cwrec", nullptr},
    {"an empty file", "run.cwrec", [](const TemporaryFolder& f) { TemporaryFolder::write(f / "run.cwrec", ""); },
     "run.cwrec", nullptr},
    {"a name in folders not made yet", "runs/today/run.cwrec", [](const TemporaryFolder&) {},
     "runs/today/run.cwrec", nullptr},
    {"a link to an earlier recording", "run.cwrec",
     [](const TemporaryFolder& f) {
         fs::create_directory(f / "kept");
         TemporaryFolder::write(f / "kept" / "real.cwrec", bytesOfRun());
         fs::create_symlink("kept/real.cwrec", f / "run.cwrec");
     },
     "kept/real.cwrec", nullptr},
    {"a link to a name not taken yet", "run.cwrec",
     [](const TemporaryFolder& f) { fs::create_symlink("real.cwrec", f / "run.cwrec"); }, "real.cwrec", nullptr},
    {"a link to a link to a name not taken yet", "run.cwrec",
     [](const TemporaryFolder& f) {
         fs::create_symlink("middle.cwrec", f / "run.cwrec");
         fs::create_symlink("real.cwrec", f / "middle.cwrec");
     },
     "real.cwrec", nullptr},
    {"a folder", "run.cwrec", [](const TemporaryFolder& f) { fs::create_directory(f / "run.cwrec"); }, nullptr,
     "cinderwell: cannot record to PATH: is a folder, not a file"},
    {"a named pipe", "run.cwrec", [](const TemporaryFolder& f) { ::mkfifo((f / "run.cwrec").c_str(), 0600); },
     nullptr, "cinderwell: cannot record to PATH: is not a regular file (a device, a pipe or a socket)"},
    {"a socket", "run.cwrec", [](const TemporaryFolder& f) { makeSocket(f / "run.cwrec"); }, nullptr,
     "cinderwell: cannot record to PATH: is not a regular file (a device, a pipe or a socket)"},
    {"a link to a named pipe", "run.cwrec",
     [](const TemporaryFolder& f) {
         ::mkfifo((f / "pipe").c_str(), 0600);
         fs::create_symlink("pipe", f / "run.cwrec");
     },
     nullptr, "cinderwell: cannot record to PATH: is not a regular file (a device, a pipe or a socket)"},
    {"a file of something else", "run.cwrec",
     [](const TemporaryFolder& f) { TemporaryFolder::write(f / "run.cwrec", "my notes, not a recording\n"); },
     nullptr,
     "cinderwell: cannot record to PATH: holds something other than a Cinderwell recording, and the recording "
     "would replace it"},
    {"a name under a file", "notes/run.cwrec",
     [](const TemporaryFolder& f) { TemporaryFolder::write(f / "notes", "notes"); }, nullptr,
     "cinderwell: cannot record to PATH: Not a directory"},
};

class RecordTargets : public testing::TestWithParam<RecordTarget> {};

// What was at the path, kind and bytes, before and after.
struct Laid {
    fs::file_type kind;
    std::string bytes;
};

Laid laidAt(const fs::path& path)
{
    const fs::file_type kind = fs::symlink_status(path).type();
    return {kind, kind == fs::file_type::regular ? TemporaryFolder::read(path) : std::string()};
}

} // namespace

TEST_P(RecordTargets, OnlyAFileOfTheGamesOwnIsWritten)
{
    const RecordTarget& target = GetParam();
    const TemporaryFolder folder;
    target.lay(folder);
    const fs::path path = folder / target.name;
    const Laid before = laidAt(path);

    std::ostringstream complaints;
    RecordingWriter writer(header(), complaints);
    const bool taken = writer.addFile(path);
    writeRun(writer);

    if (target.written != nullptr) {
        EXPECT_TRUE(taken) << complaints.str();
        EXPECT_EQ(complaints.str(), "");
        EXPECT_TRUE(holdsTheWholeRun(folder / target.written));
        const fs::file_type kind = fs::symlink_status(path).type();
        EXPECT_EQ(kind, before.kind == fs::file_type::not_found ? fs::file_type::regular : before.kind)
            << "a link stays a link";
    } else {
        std::string line = target.line;
        line.replace(line.find("PATH"), 4, path.string());
        EXPECT_FALSE(taken);
        EXPECT_EQ(complaints.str(), line + "\n");
        const Laid after = laidAt(path);
        EXPECT_EQ(after.kind, before.kind);
        EXPECT_EQ(after.bytes, before.bytes);
    }
    EXPECT_EQ(hiddenNamesIn(folder.path), std::vector<std::string>{}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Paths, RecordTargets, testing::ValuesIn(targets),
                         [](const testing::TestParamInfo<RecordTarget>& info) { return caseName(info.param.what); });

// A device is never the writer's to replace; checked where the writer asks,
// so that no test ever comes near writing to a real device.
TEST(RecordTargets, ADeviceIsRefusedWhereTheWriterAsks)
{
    for (const char* device : {"/dev/null", "/dev/zero"}) {
        const auto where = writeTargetFor(device);
        ASSERT_TRUE(std::holds_alternative<std::string>(where)) << device;
        EXPECT_EQ(std::get<std::string>(where), "is not a regular file (a device, a pipe or a socket)") << device;
    }
}

// A file the writer may not replace costs the run only that file: the other
// (the last-run file) holds the whole run.
TEST(RecordTargets, ARefusedFileLeavesTheOthersRecording)
{
    const TemporaryFolder folder;
    fs::create_directory(folder / "taken");
    std::ostringstream complaints;
    RecordingWriter writer(header(), complaints);
    EXPECT_FALSE(writer.addFile(folder / "taken"));
    EXPECT_TRUE(writer.addFile(folder / "last-run.cwrec"));
    EXPECT_EQ(writer.fileCount(), 1u);
    writeRun(writer);
    EXPECT_TRUE(holdsTheWholeRun(folder / "last-run.cwrec"));
    const std::string said = complaints.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// A file's name reaches the terminal with its control characters escaped.
TEST(RecordTargets, AnOddNameIsShownEscaped)
{
    const TemporaryFolder folder;
    const fs::path path = folder / "run\x1b[2J\n.cwrec";
    fs::create_directory(path);
    std::ostringstream complaints;
    RecordingWriter writer(header(), complaints);
    EXPECT_FALSE(writer.addFile(path));
    EXPECT_EQ(complaints.str(),
              "cinderwell: cannot record to " + (folder.path / "run\\x1b[2J\\n.cwrec").string() +
                  ": is a folder, not a file\n");
}

// Every pass is the system's as soon as it is written: at any moment the file
// reads as the passes so far.
TEST(RecordTargets, TheFileReadsAsThePassesSoFarAtAnyMoment)
{
    const TemporaryFolder folder;
    std::ostringstream complaints;
    RecordingWriter writer(header(), complaints);
    ASSERT_TRUE(writer.addFile(folder / "run.cwrec"));
    for (std::int64_t i = 0; i < 5; ++i) {
        const std::string text = TemporaryFolder::read(folder / "run.cwrec");
        const auto result = readRecording(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), version);
        ASSERT_TRUE(std::holds_alternative<Recording>(result)) << std::get<RecordingProblem>(result).message;
        EXPECT_EQ(std::get<Recording>(result).passes.size(), static_cast<std::size_t>(i));
        writer.pass(passNumber(i), nullptr);
    }
}
