#pragma once

// The product's identity, fixed once per process before anything reads the application
// information: the launcher's, and the tools' that describe what this product offers.

#include <cstdint>

namespace norvane {

// The product's version: major, minor and patch in the three high bytes; and its private build.
constexpr std::uint32_t kVersion = 0x01040200;
constexpr std::uint32_t kPrivateBuild = 20856;

void initializeProduct(int argc, char** argv, bool releaseBuild);

} // namespace norvane
