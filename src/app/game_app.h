#pragma once
// The running program: sets the engine and its modules up from the options, runs frames headless or in
// a window until the run ends, and tears everything down in order.

#include "app/options.h"

namespace app {

/// The exit code of a --require-window run that could not open its window.
constexpr int kNoWindowExitCode = 3;

/// Runs the game; returns the process exit code (0 success, 2 bad input or content, 1 other failure,
/// kNoWindowExitCode for a --require-window run without a window).
int RunGame(Options options);

}  // namespace app
