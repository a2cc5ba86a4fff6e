#pragma once

#include "Recording.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

// --replay FILE --export CLIP: a recording, or the stretch of it between
// `from` and `to` seconds of play, drawn into an animated GIF of the world
// area like F10's, as fast as the machine draws it. The window it draws in
// is never shown.
struct ClipExport {
    std::filesystem::path clip;
    std::optional<double> from; // seconds into the run; none: its start
    std::optional<double> to;   // none: its end
    std::int32_t workers = 1;
};

// Plays the whole recording up to `to` (the world before `from` must be
// played to be seen), keeping the frames from `from` on. On `out`: the
// progress on one line that keeps being rewritten, when `progress` (a
// terminal), then the clip's name, frame count and length. 0 when the clip
// was written; 1, with one line on `errors`, when it could not be.
int exportClip(const Recording& recording, const ClipExport& asked, std::ostream& out, std::ostream& errors,
               bool progress);
