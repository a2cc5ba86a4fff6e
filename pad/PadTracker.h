#pragma once

#include "AimRuler.h"
#include "PadBindings.h"
#include "PadReading.h"
#include "PadState.h"
#include "StickDirection.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// As many pads as SFML tells apart.
inline constexpr std::size_t padSlotCount = 8;
using PadSlots = std::array<PadState, padSlotCount>;

// The pad in use from pass to pass: the first one connected, kept while it
// stays so; what it holds and what was pressed since the last pass; and
// whether its stick or the mouse rules the aim. Plain values in, so that it
// is tested without a pad.
class PadTracker {
public:
    // One reading a pass: every slot as SFML sees it now, the pointer in
    // logical pixels, and whether the window has the focus.
    PadReading next(const PadSlots& slots, std::int32_t mouseX, std::int32_t mouseY, bool hasFocus,
                    const PadBindings& bindings);

private:
    // Which slot to use now; tells whether the one in use went away.
    bool choosePad(const PadSlots& slots);
    // Whether the pointer moved since the last reading; the first sees none.
    bool mouseMovedTo(std::int32_t mouseX, std::int32_t mouseY);
    // What is held now, and pressed since the last reading.
    void readActions(PadReading& reading, const PadState& now, const PadBindings& bindings) const;
    void followAim(const PadState& now, bool mouseMoved, const PadBindings& bindings);

    std::optional<std::size_t> inUse;
    PadState last; // the pad in use as last read
    AimRuler ruler = AimRuler::Mouse;
    StickDirection aim;
    std::optional<std::array<std::int32_t, 2>> lastMouse;
};
