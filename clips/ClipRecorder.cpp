#include "ClipRecorder.h"

#include "ThreadPriority.h"

#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

namespace {

// What a kept frame costs beyond its packed bytes: the record and the
// shared pointer's count.
constexpr std::size_t frameOverhead = sizeof(ClipSnapshot::Frame) + 64;

std::size_t costOf(const ClipSnapshot::Frame& frame) { return frame.packed.capacity() + frameOverhead; }

// Large enough for zstd to reach from any byte of a frame back to the same
// byte of the frame before it.
int windowLogFor(std::size_t frameBytes)
{
    int log = 10; // the least zstd takes
    while ((std::size_t{1} << log) < 2 * frameBytes && log < 27)
        ++log;
    return log;
}

// The packing thread's own: zstd's state, the frame packed last (the next
// one is packed against it) and room for the packed bytes.
class Packer {
public:
    Packer(std::size_t frameBytes, int level)
        : context(ZSTD_createCCtx()), last(frameBytes), out(ZSTD_compressBound(frameBytes))
    {
        if (context == nullptr)
            return;
        ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, level);
        ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, windowLogFor(frameBytes));
        // Level 1's own table is too small to find the same pixels a frame
        // back; with one entry for about every eighth byte it does.
        ZSTD_CCtx_setParameter(context, ZSTD_c_hashLog, windowLogFor(frameBytes) - 4);
    }
    ~Packer() { ZSTD_freeCCtx(context); }
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    // Packs `pixels`, against the frame packed last unless `key`, then
    // keeps them as the frame packed last (by swapping buffers). Empty
    // when zstd fails.
    std::vector<std::uint8_t> pack(std::vector<std::uint8_t>& pixels, bool key)
    {
        if (context == nullptr)
            return {};
        if (!key)
            ZSTD_CCtx_refPrefix(context, last.data(), last.size());
        const std::size_t size = ZSTD_compress2(context, out.data(), out.size(), pixels.data(), pixels.size());
        if (ZSTD_isError(size)) {
            ZSTD_CCtx_reset(context, ZSTD_reset_session_only);
            return {};
        }
        std::swap(last, pixels);
        return std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size));
    }

    std::size_t memoryBytes() const
    {
        return last.capacity() + out.capacity() + (context != nullptr ? ZSTD_sizeof_CCtx(context) : 0);
    }

private:
    ZSTD_CCtx* context;
    std::vector<std::uint8_t> last;
    std::vector<std::uint8_t> out;
};

} // namespace

struct ClipRecorder::Shared {
    using Frame = ClipSnapshot::Frame;

    // A buffer between the main loop and the packing thread. Buffers are
    // used in turn, as a ring: the main loop fills buffer n % count once the
    // packer has released it, and the packer takes them in the same order.
    struct Buffer {
        std::vector<std::uint8_t> pixels;
        ClipTime time{0};
        std::uint64_t sequence = 0;
    };

    Shared(const Settings& settings, ClipTime frameLength)
        : settings(settings), frameLength(frameLength),
          frameBytes(static_cast<std::size_t>(settings.width) * static_cast<std::size_t>(settings.height) * 4),
          groupSize(static_cast<std::size_t>(settings.framesPerSecond)),
          buffers(static_cast<std::size_t>(settings.buffers)), packer(frameBytes, settings.compressionLevel)
    {
        for (Buffer& buffer : buffers)
            buffer.pixels.resize(frameBytes);
        packerBytes = packer.memoryBytes();
    }

    std::size_t fixedBytes() const { return buffers.size() * frameBytes + packerBytes; }
    std::size_t budget() const
    {
        const std::size_t fixed = fixedBytes();
        return settings.memoryLimit > fixed ? settings.memoryLimit - fixed : 0;
    }

    const Settings settings;
    const ClipTime frameLength;
    const std::size_t frameBytes;
    const std::size_t groupSize;

    // The hand-over, without a lock: the main loop publishes how many
    // buffers it has filled, the packer how many it has finished with; a
    // buffer belongs to whichever side those counts give it to.
    std::vector<Buffer> buffers;
    std::atomic<std::uint64_t> filled{0};
    std::atomic<std::uint64_t> released{0};
    std::atomic<std::uint64_t> wakeUps{0}; // what the packer sleeps on
    std::atomic<bool> stopping{false};
    std::atomic<std::uint64_t> skipped{0};

    // The ring and what goes with it, shared with snapshots and stats.
    mutable std::mutex lock;
    std::condition_variable packed; // a frame has been dealt with, or the packer stopped
    std::deque<std::shared_ptr<const Frame>> ring;
    std::size_t ringBytes = 0;
    std::size_t framesInGroup = 0; // in the ring's newest group
    std::size_t packerBytes = 0;
    std::uint64_t dealtWith = 0; // every frame before this one
    std::uint64_t clearedBefore = 0;
    std::uint64_t dropped = 0;
    bool stopped = false;

    // The packing thread's alone.
    Packer packer;
};

namespace {

using Shared = ClipRecorder::Shared;
using Gone = std::vector<std::shared_ptr<const ClipSnapshot::Frame>>;

// Whether a frame must be packed on its own: when the frame before it is
// not the ring's newest, when the newest group has its second's worth, or
// when time has gone back.
bool startsGroup(const Shared& shared, const Shared::Buffer& buffer)
{
    if (shared.ring.empty())
        return true;
    const auto& newest = *shared.ring.back();
    return newest.sequence + 1 != buffer.sequence || shared.framesInGroup >= shared.groupSize ||
           buffer.time <= newest.time;
}

// The ring's oldest group: its key frame and the frames packed against it.
std::size_t oldestGroupSize(const Shared& shared)
{
    std::size_t size = 1;
    while (size < shared.ring.size() && !shared.ring[size]->key)
        ++size;
    return size;
}

// Frames leave the ring into `gone`, to be freed once the lock is let go.
void dropOldestGroup(Shared& shared, Gone& gone, bool early)
{
    const std::size_t size = oldestGroupSize(shared);
    for (std::size_t i = 0; i < size; ++i) {
        shared.ringBytes -= costOf(*shared.ring.front());
        gone.push_back(std::move(shared.ring.front()));
        shared.ring.pop_front();
    }
    if (early)
        shared.dropped += size;
    if (shared.ring.empty())
        shared.framesInGroup = 0;
}

void dropAll(Shared& shared, Gone& gone)
{
    gone.insert(gone.end(), std::make_move_iterator(shared.ring.begin()), std::make_move_iterator(shared.ring.end()));
    shared.ring.clear();
    shared.ringBytes = 0;
    shared.framesInGroup = 0;
}

// A group goes once its newest frame has left the last `length`.
void dropPast(Shared& shared, Gone& gone)
{
    while (!shared.ring.empty()) {
        const std::size_t size = oldestGroupSize(shared);
        if (size == shared.ring.size())
            return;
        const ClipTime oldestKept = shared.ring.back()->time - shared.settings.length;
        if (shared.ring[size - 1]->time > oldestKept)
            return;
        dropOldestGroup(shared, gone, false);
    }
}

void keep(Shared& shared, std::shared_ptr<const ClipSnapshot::Frame> frame, Gone& gone)
{
    if (!shared.ring.empty() && frame->time <= shared.ring.back()->time)
        dropAll(shared, gone);
    if (!frame->key && (shared.ring.empty() || shared.ring.back()->sequence + 1 != frame->sequence))
        return; // the frame it was packed against is gone
    shared.framesInGroup = frame->key ? 1 : shared.framesInGroup + 1;
    shared.ringBytes += costOf(*frame);
    shared.ring.push_back(std::move(frame));
    dropPast(shared, gone);
    while (!shared.ring.empty() && shared.ringBytes > shared.budget())
        dropOldestGroup(shared, gone, true);
}

void packOne(Shared& shared, Shared::Buffer& buffer)
{
    bool wanted = false;
    auto frame = std::make_shared<ClipSnapshot::Frame>();
    frame->time = buffer.time;
    frame->sequence = buffer.sequence;
    {
        const std::lock_guard guard(shared.lock);
        wanted = buffer.sequence >= shared.clearedBefore;
        frame->key = startsGroup(shared, buffer);
    }
    if (wanted)
        frame->packed = shared.packer.pack(buffer.pixels, frame->key);
    Gone gone;
    {
        const std::lock_guard guard(shared.lock);
        shared.packerBytes = shared.packer.memoryBytes();
        if (!frame->packed.empty() && buffer.sequence >= shared.clearedBefore)
            keep(shared, std::move(frame), gone);
        shared.dealtWith = buffer.sequence + 1;
    }
    shared.packed.notify_all();
}

// A frame takes a few milliseconds to pack, every 1/15 s: the packer keeps
// up in the game's sleep, and never takes the main loop's core.
constexpr int packerNiceness = 5;

void packFrames(const std::shared_ptr<Shared>& shared)
{
    runBehindTheGame(packerNiceness);
    std::uint64_t next = 0;
    for (;;) {
        const std::uint64_t woken = shared->wakeUps.load(std::memory_order_acquire);
        if (next == shared->filled.load(std::memory_order_acquire)) {
            if (shared->stopping.load(std::memory_order_acquire))
                break;
            shared->wakeUps.wait(woken, std::memory_order_acquire);
            continue;
        }
        packOne(*shared, shared->buffers[next % shared->buffers.size()]);
        ++next;
        shared->released.store(next, std::memory_order_release);
        shared->released.notify_all();
    }
    {
        const std::lock_guard guard(shared->lock);
        shared->stopped = true;
    }
    shared->packed.notify_all();
}

ClipRecorder::Settings sensible(ClipRecorder::Settings settings)
{
    settings.width = std::max(settings.width, 1);
    settings.height = std::max(settings.height, 1);
    settings.framesPerSecond = std::clamp(settings.framesPerSecond, 1, 100);
    settings.length = std::max(settings.length, ClipTime{0});
    settings.buffers = std::max(settings.buffers, 1);
    return settings;
}

} // namespace

ClipRecorder::ClipRecorder(const Settings& settings) : chosen(sensible(settings))
{
    shared = std::make_shared<Shared>(chosen, frameLength());
    packer = std::thread(packFrames, shared);
}

// The packer packs what was handed over before it stops, so that a pending
// snapshot still gets its frames.
ClipRecorder::~ClipRecorder()
{
    shared->stopping.store(true, std::memory_order_release);
    shared->wakeUps.fetch_add(1, std::memory_order_release);
    shared->wakeUps.notify_one();
    packer.join();
}

ClipTime ClipRecorder::frameLength() const { return ClipTime{1'000'000 / chosen.framesPerSecond}; }

bool ClipRecorder::due(ClipTime now) const
{
    if (!started)
        return true;
    const ClipTime length = frameLength();
    const bool timeWentBack = now < nextDue - 2 * length;
    return now >= nextDue - length / 10 || timeWentBack;
}

// The next frame is due a frame's length after this one was due, so that
// passes of uneven length still give the frame rate on average; after a
// stall, or when time went back, it is counted from now.
void ClipRecorder::schedule(ClipTime now)
{
    const ClipTime length = frameLength();
    if (!started || now >= nextDue + length || now < nextDue - 2 * length)
        nextDue = now + length;
    else
        nextDue += length;
    started = true;
}

bool ClipRecorder::offer(ClipTime now, std::span<const std::uint8_t> rgba)
{
    if (rgba.size() != shared->frameBytes)
        return false;
    return handOver(now, [rgba](std::span<std::uint8_t> buffer) {
        std::memcpy(buffer.data(), rgba.data(), rgba.size());
    });
}

bool ClipRecorder::offerWith(ClipTime now, const std::function<void(std::span<std::uint8_t>)>& fill)
{
    return handOver(now, fill);
}

bool ClipRecorder::handOver(ClipTime now, const std::function<void(std::span<std::uint8_t>)>& fill)
{
    schedule(now);
    const std::size_t count = shared->buffers.size();
    if (handedOver - shared->released.load(std::memory_order_acquire) >= count) {
        shared->skipped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    // The buffer is this thread's alone until `filled` hands it over.
    Shared::Buffer& buffer = shared->buffers[handedOver % count];
    fill(buffer.pixels);
    buffer.time = now;
    buffer.sequence = handedOver;
    ++handedOver;
    shared->filled.store(handedOver, std::memory_order_release);
    shared->wakeUps.fetch_add(1, std::memory_order_release);
    shared->wakeUps.notify_one();
    return true;
}

bool ClipRecorder::offerWhenFree(ClipTime now, std::span<const std::uint8_t> rgba)
{
    const std::size_t count = shared->buffers.size();
    for (;;) {
        const std::uint64_t released = shared->released.load(std::memory_order_acquire);
        if (handedOver - released < count)
            return offer(now, rgba);
        shared->released.wait(released, std::memory_order_acquire);
    }
}

void ClipRecorder::clear()
{
    Gone gone;
    {
        const std::lock_guard guard(shared->lock);
        shared->clearedBefore = handedOver;
        dropAll(*shared, gone);
    }
    started = false;
}

ClipRecorder::PendingSnapshot ClipRecorder::snapshotLater() { return PendingSnapshot(shared, handedOver); }

ClipSnapshot ClipRecorder::PendingSnapshot::wait() const
{
    if (!shared)
        return {};
    std::unique_lock hold(shared->lock);
    shared->packed.wait(hold, [&] { return shared->dealtWith >= through || shared->stopped; });
    std::vector<std::shared_ptr<const ClipSnapshot::Frame>> frames;
    for (const auto& frame : shared->ring) {
        if (frame->sequence >= through)
            break;
        frames.push_back(frame);
    }
    hold.unlock();
    if (frames.empty())
        return {};
    // Shown: the last `length`; before them, the frames they were packed
    // against, back to their key frame.
    const ClipTime oldestShown = frames.back()->time - shared->settings.length;
    std::size_t firstShown = 0;
    while (frames[firstShown]->time <= oldestShown)
        ++firstShown;
    std::size_t firstKept = firstShown;
    while (firstKept > 0 && !frames[firstKept]->key)
        --firstKept;
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(firstKept));
    return ClipSnapshot(shared->settings.width, shared->settings.height, shared->frameLength, std::move(frames),
                        firstShown - firstKept);
}

ClipRecorder::Stats ClipRecorder::stats() const
{
    const std::lock_guard guard(shared->lock);
    Stats stats;
    stats.frames = shared->ring.size();
    if (!shared->ring.empty())
        stats.held = shared->ring.back()->time + shared->frameLength - shared->ring.front()->time;
    stats.packedBytes = shared->ringBytes;
    stats.memoryBytes = shared->fixedBytes() + shared->ringBytes;
    stats.skipped = shared->skipped.load(std::memory_order_relaxed);
    stats.dropped = shared->dropped;
    return stats;
}
