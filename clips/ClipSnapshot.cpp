/*
 * Hands out a clip's frames as plain RGBA by undoing zstd packing in which a frame may need the
 * one before it as its prefix. A read picks a starting point, either after the frame unpacked last
 * or at a key frame further back, and unpacks forward to the one wanted. The Unpacker keeps the
 * last frame between reads, so a jump backwards starts again from a key frame.
 */
#include "ClipSnapshot.h"

#include <zstd.h>

#include <algorithm>
#include <utility>

// What unpacking needs between reads: zstd's state, and the frame unpacked
// last, which the next one is packed against.
struct ClipSnapshot::Unpacker {
    Unpacker() : context(ZSTD_createDCtx()) {}
    ~Unpacker() { ZSTD_freeDCtx(context); }
    Unpacker(const Unpacker&) = delete;
    Unpacker& operator=(const Unpacker&) = delete;

    ZSTD_DCtx* context;
    std::vector<std::uint8_t> last;
    std::vector<std::uint8_t> next;
    std::size_t lastIndex = 0;
    bool hasLast = false;
};

ClipSnapshot::ClipSnapshot() = default;

// The parameter has been moved from by the time firstShown is set, hence this->frames. The cap
// keeps count(), an unsigned subtraction, from wrapping round: 12 given with 10 frames becomes 10,
// a count of 0.
ClipSnapshot::ClipSnapshot(int width, int height, ClipTime frameLength,
                           std::vector<std::shared_ptr<const Frame>> frames, std::size_t firstShown)
    : frameWidth(width), frameHeight(height), frameLength(frameLength), frames(std::move(frames)),
      firstShown(std::min(firstShown, this->frames.size()))
{
}

ClipSnapshot::~ClipSnapshot() = default;
ClipSnapshot::ClipSnapshot(ClipSnapshot&&) noexcept = default;
ClipSnapshot& ClipSnapshot::operator=(ClipSnapshot&&) noexcept = default;

ClipTime ClipSnapshot::end() const { return frames.empty() ? ClipTime{0} : frames.back()->time + frameLength; }

std::size_t ClipSnapshot::packedBytes() const
{
    std::size_t bytes = 0;
    for (const auto& frame : frames)
        bytes += frame->packed.size();
    return bytes;
}

bool ClipSnapshot::read(std::size_t index, std::span<std::uint8_t> rgba)
{
    const std::size_t wanted = firstShown + index;
    const std::size_t frameBytes =
        static_cast<std::size_t>(frameWidth) * static_cast<std::size_t>(frameHeight) * 4;
    if (wanted >= frames.size() || rgba.size() != frameBytes)
        return false;
    if (!unpacker) {
        unpacker = std::make_unique<Unpacker>();
        if (unpacker->context == nullptr)
            return false;
        unpacker->last.resize(frameBytes);
        unpacker->next.resize(frameBytes);
    }
    Unpacker& state = *unpacker;
    // From the frame unpacked last when it leads here, else from the key
    // frame this one follows.
    std::size_t from = wanted;
    // With the key frame at 0, frame 3 unpacked last and 5 wanted, this stops at 4; with 7
    // unpacked last it goes back to 0.
    while (!frames[from]->key && from > 0 && !(state.hasLast && state.lastIndex == from - 1))
        --from;
    if (state.hasLast && state.lastIndex == wanted)
        from = wanted + 1;
    for (std::size_t i = from; i <= wanted; ++i) {
        const Frame& frame = *frames[i];
        if (!frame.key && (!state.hasLast || state.lastIndex + 1 != i))
            return false;
        // zstd uses a prefix for one frame and refers to its bytes without copying them, so it is
        // set again for the next frame, and last must stay untouched while next is filled.
        if (!frame.key)
            ZSTD_DCtx_refPrefix(state.context, state.last.data(), state.last.size());
        const std::size_t unpacked = ZSTD_decompressDCtx(state.context, state.next.data(), state.next.size(),
                                                         frame.packed.data(), frame.packed.size());
        if (ZSTD_isError(unpacked) || unpacked != frameBytes) {
            // The reset drops a half-read frame and its prefix; clearing hasLast makes the next
            // read start from a key frame.
            ZSTD_DCtx_reset(state.context, ZSTD_reset_session_and_parameters);
            state.hasLast = false;
            return false;
        }
        std::swap(state.last, state.next);
        state.lastIndex = i;
        state.hasLast = true;
    }
    std::copy(state.last.begin(), state.last.end(), rgba.begin());
    return true;
}
