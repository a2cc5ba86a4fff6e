#pragma once

// The game's version, as the build names it; recordings carry it.
inline constexpr const char* gameVersion = CINDERWELL_VERSION;
