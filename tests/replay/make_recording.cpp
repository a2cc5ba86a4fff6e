// Makes the files the command-line replay tests feed the game:
//   make_recording play FILE VERSION PASSES   a scripted play of a headless
//       game, recorded as the game records; prints where its last pass and
//       its end record start and its size in bytes
//   make_recording idle FILE VERSION PASSES   idle passes, as long as asked,
//       without checksums and without an end (a run cut short)
//   make_recording socket PATH                a socket, which is no file
#include "Game.h"
#include "Recording.h"
#include "RecordingWriter.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t worldSize = 200;

// Land, walk right while digging about, spray oil; an enemy early on.
PassRecord scriptedPass(std::int32_t i)
{
    PassRecord pass;
    pass.input.mouseX = 408 + (i % 120) - 60;
    pass.input.mouseY = 150 + i % 100;
    pass.input.dHeld = i >= 40 && i < 120;
    pass.input.leftButtonHeld = i >= 120 && i % 50 < 40;
    pass.input.digitHeld[4] = i % 200 == 190;
    pass.input.rightButtonHeld = i % 200 > 190;
    pass.spawnDue = i == 5;
    return pass;
}

int play(const std::string& file, const std::string& version, std::int32_t passes)
{
    Game game(800, 600, "Cinderwell", worldSize, worldSize, 1, 2, 4242u, Game::Display::None);
    game.recorder = std::make_unique<RecordingWriter>(game.recordingHeader(version));
    if (!game.recorder->addFile(file))
        return 1;
    game.beginRun();
    std::uint64_t lastPassStart = game.recorder->bytesWritten();
    for (std::int32_t i = 0; i < passes; ++i) {
        lastPassStart = game.recorder->bytesWritten();
        game.playAndRecord(scriptedPass(i));
    }
    const std::uint64_t endStart = game.recorder->bytesWritten();
    game.finishRecording();
    std::ifstream written(file, std::ios::binary | std::ios::ate);
    std::cout << lastPassStart << ' ' << endStart << ' ' << written.tellg() << '\n';
    return 0;
}

int idle(const std::string& file, const std::string& version, std::int32_t passes)
{
    RecordingEncoder encoder;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const auto put = [&out](const std::vector<std::uint8_t>& bytes) {
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    put(encoder.header(RecordingHeader{version, 7u, 500, 500, 1, StepKind::Banded, {}}));
    for (std::int32_t i = 0; i < passes; ++i)
        put(encoder.pass(PassRecord{}, nullptr));
    return out ? 0 : 1;
}

int socketAt(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "socket" && argc == 3)
        return socketAt(argv[2]);
    if ((mode == "play" || mode == "idle") && argc == 5) {
        const auto passes = static_cast<std::int32_t>(std::atoi(argv[4]));
        return mode == "play" ? play(argv[2], argv[3], passes) : idle(argv[2], argv[3], passes);
    }
    std::cerr << "usage: make_recording play|idle FILE VERSION PASSES, or make_recording socket PATH\n";
    return 2;
}
