#pragma once

#include "ClipRecorder.h"
#include "PictureFile.h"
#include "PicturesFolder.h"

#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Saves screenshots and clips on a thread of its own, so that play never
// waits for encoding or for the disk. The main loop hands a job over and
// goes on; each pass it may `poll` for what became of the jobs, a line for
// the screen (and, when it failed, for the error stream). The thread runs
// at a lower priority than the game, and its jobs go in the order given.
// The destructor finishes the jobs already handed over.
class PictureSaver {
public:
    struct Report {
        bool saved = false;
        std::filesystem::path path; // the file made, when saved
        // "Saved cinderwell-2026-12-15-104501.gif", or the one line that
        // names the path that could not be written and why.
        std::string line;
    };

    // Jobs waiting beyond this many are refused with a report: each may hold
    // a whole screenshot.
    static constexpr std::size_t mostWaiting = 4;
    // Ten seconds of play within 8 MB, with room to spare.
    static constexpr std::size_t clipSizeLimit = std::size_t{6} << 20;

    explicit PictureSaver(PicturesFolder folder);
    ~PictureSaver();
    PictureSaver(const PictureSaver&) = delete;
    PictureSaver& operator=(const PictureSaver&) = delete;

    // A screenshot: `contents` writes the PNG (say, the graphics library
    // saving an image the caller captured, moved into the function) to the
    // temporary path it is handed.
    void saveScreenshot(const std::tm& taken, PictureContents contents);
    // The recorder's last seconds as a GIF of at most `sizeLimit` bytes,
    // giving up exact colours only as far as that needs (writeGifClipWithin).
    void saveClip(const std::tm& taken, ClipRecorder::PendingSnapshot snapshot,
                  std::size_t sizeLimit = clipSizeLimit);
    // Any job: writes its file through `contents` under a name with the
    // given extension.
    void save(const std::tm& taken, std::string extension, PictureContents contents);

    // What became of a job, one at a time; none while nothing is new.
    std::optional<Report> poll();
    // Jobs handed over and not yet reported through poll.
    std::size_t unfinished() const;

    const PicturesFolder& folder() const { return where; }

private:
    struct Job {
        std::tm taken{};
        std::string extension;
        PictureContents contents;
    };

    void run();
    Report perform(const Job& job) const;
    void report(Report report);

    const PicturesFolder where;
    mutable std::mutex lock;
    std::condition_variable work;
    std::deque<Job> jobs;
    std::deque<Report> reports;
    std::size_t inHand = 0; // handed over, not yet polled
    bool stopping = false;
    std::thread worker;
};
