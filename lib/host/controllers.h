// The controller table: written by controller reports, polled by scripts
// through _utils.getGamepadValues.
#pragma once

#include <cstddef>

namespace vx {

constexpr int kControllers = 4;
// A controller's record: the connected flag, then its buttons, then its axes.
constexpr int kButtons = 17;
constexpr int kAxes = 6;
constexpr int kConnectedValue = 0;
constexpr int kFirstButtonValue = 1;
constexpr int kFirstAxisValue = kFirstButtonValue + kButtons;
constexpr int kControllerValues = kFirstAxisValue + kAxes;
static_assert(kControllerValues == 24, "a controller record is 24 floats");

}  // namespace vx

// The latest reported state of every controller, record after record (all 0
// at load, zeroed again by the boot).
extern float gamepadvalues[vx::kControllers * vx::kControllerValues];
static_assert(sizeof(gamepadvalues) == 384, "the table scripts read is 384 bytes");
