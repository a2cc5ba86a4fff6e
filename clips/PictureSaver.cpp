/*
 * Saves screenshots and clips on one background thread, so the caller does not wait for encoding
 * or the disk. save() queues a job or refuses it at once, run() takes jobs in order and performs
 * them with the lock released, and poll() hands back the reports one at a time. The lock guards
 * the jobs, the reports, the stopping flag and inHand, the count of saves whose report has not
 * been collected yet.
 */
#include "PictureSaver.h"

#include "FileWriting.h"
#include "GifClip.h"
#include "SaveError.h"
#include "ThreadPriority.h"
#include "VisibleText.h"

#include <unistd.h>
#include <utility>

namespace {

// The saver's work may take seconds; the game's passes come first.
constexpr int saverNiceness = 10;

// Writes the clip through the descriptor, remembering the system's reason
// when a write fails: giflib itself only knows that it did.
std::string writeClip(ClipSnapshot& clip, int descriptor, std::size_t sizeLimit)
{
    std::string writeFailure;
    // Restarting needs both steps: truncating alone would leave the file offset where it was, and
    // the next write would put a gap of zeros in front.
    const GifTarget target{
        [&](std::span<const std::uint8_t> bytes) {
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            writeFailure = writeAll(descriptor, text);
            return writeFailure.empty();
        },
        [&] { return ::lseek(descriptor, 0, SEEK_SET) == 0 && ::ftruncate(descriptor, 0) == 0; },
    };
    const GifFit fit = writeGifClipWithin(clip, target, sizeLimit);
    // The system's reason comes first. Passing the size limit is no write failure and leaves it
    // empty.
    if (!writeFailure.empty())
        return writeFailure;
    return fit.error;
}

} // namespace

PictureSaver::PictureSaver(PicturesFolder folder) : where(std::move(folder)), worker(&PictureSaver::run, this) {}

// Jobs already queued are still carried out, since run() leaves once the queue is empty, so this
// may take as long as those saves do.
PictureSaver::~PictureSaver()
{
    {
        const std::lock_guard guard(lock);
        stopping = true;
    }
    work.notify_all();
    worker.join();
}

void PictureSaver::saveScreenshot(const std::tm& taken, PictureContents contents)
{
    save(taken, ".png", std::move(contents));
}

void PictureSaver::saveClip(const std::tm& taken, ClipRecorder::PendingSnapshot snapshot, std::size_t sizeLimit)
{
    save(taken, ".gif", [snapshot = std::move(snapshot), sizeLimit](const std::filesystem::path&, int descriptor) {
        // Waits here, on the worker, rather than in the caller's thread.
        ClipSnapshot clip = snapshot.wait();
        if (clip.count() == 0)
            return std::string("there is nothing recorded yet");
        return writeClip(clip, descriptor, sizeLimit);
    });
}

void PictureSaver::save(const std::tm& taken, std::string extension, PictureContents contents)
{
    std::optional<Report> refused;
    {
        const std::lock_guard guard(lock);
        // Counted even when refused, because a refusal also becomes a report, and poll() takes one
        // off for it.
        ++inHand;
        if (!where.found())
            refused = Report{false, {}, "Cannot save a picture: " + visibleText(where.reason)};
        else if (jobs.size() >= mostWaiting)
            refused = Report{false, {}, cannotSave(where.path, "still saving the pictures before")};
        else
            jobs.push_back(Job{taken, std::move(extension), std::move(contents)});
    }
    // report() takes the lock itself, so it is called after the guard above is gone.
    if (refused)
        report(std::move(*refused));
    else
        work.notify_one();
}

std::optional<PictureSaver::Report> PictureSaver::poll()
{
    const std::lock_guard guard(lock);
    if (reports.empty())
        return std::nullopt;
    Report next = std::move(reports.front());
    reports.pop_front();
    --inHand;
    return next;
}

std::size_t PictureSaver::unfinished() const
{
    const std::lock_guard guard(lock);
    return inHand;
}

void PictureSaver::report(Report report)
{
    const std::lock_guard guard(lock);
    reports.push_back(std::move(report));
}

void PictureSaver::run()
{
    runBehindTheGame(saverNiceness);
    std::unique_lock hold(lock);
    for (;;) {
        work.wait(hold, [&] { return stopping || !jobs.empty(); });
        if (jobs.empty())
            return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        hold.unlock();
        Report done = perform(job);
        job = Job{}; // a screenshot's pixels go as soon as they are written
        hold.lock();
        reports.push_back(std::move(done));
    }
}

PictureSaver::Report PictureSaver::perform(const Job& job) const
{
    const PictureFile file = PictureFile::create(where.path, job.taken, job.extension, job.contents);
    if (!file.saved())
        return Report{false, {}, file.error};
    return Report{true, file.path, "Saved " + visibleText(file.path.filename().string())};
}
