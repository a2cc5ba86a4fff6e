#pragma once

#include "ClipSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <utility>

// Keeps the last seconds of play ready to be saved as a clip. The game
// offers a frame whenever `due` says so (at 15 frames a second that is
// every 4th pass at 60 passes a second); the offer copies the pixels into a
// free buffer and returns at once, taking no lock, and a thread of the
// recorder's own packs them with zstd into a ring that lets frames older
// than `length` go. A frame is packed against the one before it, whose
// pixels it mostly repeats, even where the world has scrolled; every second
// a key frame starts afresh, so the oldest second can go as a whole. What
// the recorder holds, buffers and packed frames together, stays under
// `memoryLimit`: when packed frames would pass it, the oldest go first. A
// snapshot shares the frames it holds, so while a clip is being saved the
// frames the ring lets go meanwhile live on in it, uncounted, until the
// clip is written.
//
// due, offer, clear and snapshotLater belong to one thread, the game's
// main loop; stats and PendingSnapshot::wait may be called from any (stats
// takes the packing thread's lock: not for every pass).
class ClipRecorder {
public:
    struct Settings {
        int width = 500;
        int height = 500;
        int framesPerSecond = 15;
        ClipTime length = std::chrono::seconds(10);
        std::size_t memoryLimit = std::size_t{64} << 20;
        int compressionLevel = 1;
        // Buffers between the main loop and the packing thread; an offer
        // that finds none free skips its frame rather than wait.
        int buffers = 3;
    };

    struct Stats {
        std::size_t frames = 0;
        ClipTime held{0};          // from the oldest frame's start to the newest's end
        std::size_t memoryBytes = 0; // buffers, packing state and packed frames
        std::size_t packedBytes = 0;
        std::uint64_t skipped = 0;   // offers that found no free buffer
        std::uint64_t dropped = 0;   // frames let go early to stay under the limit
    };

    struct Shared;

    // The frames offered up to the moment it was made, once the packing
    // thread has them: `wait` blocks until then (a few milliseconds), so it
    // belongs on a thread that may wait, such as the PictureSaver's.
    class PendingSnapshot {
    public:
        PendingSnapshot() = default;
        ClipSnapshot wait() const;

    private:
        friend class ClipRecorder;
        PendingSnapshot(std::shared_ptr<Shared> shared, std::uint64_t through)
            : shared(std::move(shared)), through(through)
        {
        }
        std::shared_ptr<Shared> shared;
        std::uint64_t through = 0;
    };

    explicit ClipRecorder(const Settings& settings);
    ~ClipRecorder();
    ClipRecorder(const ClipRecorder&) = delete;
    ClipRecorder& operator=(const ClipRecorder&) = delete;

    // Whether a frame shown at `now` is wanted: frames follow each other
    // 1/framesPerSecond apart on average, whatever the passes' pace.
    bool due(ClipTime now) const;
    // Copies width × height RGBA pixels shown at `now` (4 bytes a pixel,
    // rows from the top). False when the frame was skipped: the wrong size,
    // or the packing thread behind. A time earlier than the last frame's
    // starts the ring afresh.
    bool offer(ClipTime now, std::span<const std::uint8_t> rgba);
    // As offer, but the frame is drawn straight into the recorder's free
    // buffer (width × height × 4 bytes) by `fill`, saving the copy: for a
    // read-back of the window that can write where it is told. `fill` is
    // not called when the frame is skipped.
    bool offerWith(ClipTime now, const std::function<void(std::span<std::uint8_t>)>& fill);
    // As offer, but waits for a free buffer instead of skipping: for
    // drawing a clip from a recording, where no player waits.
    bool offerWhenFree(ClipTime now, std::span<const std::uint8_t> rgba);
    // Forgets every frame held or on its way (a new run, say).
    void clear();
    PendingSnapshot snapshotLater();

    Stats stats() const;
    const Settings& settings() const { return chosen; }
    ClipTime frameLength() const;

private:
    void schedule(ClipTime now);
    bool handOver(ClipTime now, const std::function<void(std::span<std::uint8_t>)>& fill);

    Settings chosen;
    std::shared_ptr<Shared> shared;
    std::thread packer;
    // The main loop's own: when the next frame is due, and how many frames
    // it has handed over.
    bool started = false;
    ClipTime nextDue{0};
    std::uint64_t handedOver = 0;
};
