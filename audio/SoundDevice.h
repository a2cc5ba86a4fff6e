#pragma once

#include <optional>
#include <string>

// Whether the sound can be heard, asked once at start-up: the default audio
// output is opened the way the audio library opens it, and closed again.
// The backend's own complaints (ALSA, OpenAL) are caught while it is asked,
// so that a machine without sound gets one line from the game, not a page.
//
// Returns why sound is off (no output could be opened, or the only output is
// OpenAL's null device, which plays to nowhere), or nothing when it is on.
std::optional<std::string> soundOffReason();

// The backend's most telling line from what it wrote while it was asked: its
// last error line, without the library's prefix; empty when it said nothing.
std::string backendComplaint(const std::string& written);
