#pragma once

// Which of the two aims the beam and the spray: the mouse pointer or the
// pad's stick. Whichever moved last.
enum class AimRuler { Mouse, Stick };
