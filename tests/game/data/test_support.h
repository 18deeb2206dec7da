#pragma once
// Test support for the game's data and platform tests: the shared temporary folder and log capture.

#include "support/test_files_and_logs.h"

namespace ZorSpace::testing_data {

using ::testing_support::LogCapture;
using ::testing_support::ReadFile;
using ::testing_support::TempDir;

}  // namespace ZorSpace::testing_data
