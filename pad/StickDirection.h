#pragma once

// Where a stick points, as a unit step: across (positive right) and down
// (positive down), as world cells and the screen count.
struct StickDirection {
    float across = 1.0f;
    float down = 0.0f;

    friend bool operator==(const StickDirection&, const StickDirection&) = default;
};
