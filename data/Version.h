// The program's version, set once in the build (the project's version).
#pragma once

namespace kev {

inline constexpr const char* kVersion = KEV_VERSION;

} // namespace kev
