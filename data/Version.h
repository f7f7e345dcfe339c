// The program's name, title and version: the version is set once in the build (the project's).
#pragma once

namespace kev {

inline constexpr const char* kVersion = KEV_VERSION;
// The desktop program's name: its file, its settings and the programs' signature in files.
inline constexpr const char* kProgramName = "KEV2021";
// The title of the window, its message boxes and the first line of every report.
inline constexpr const char* kProgramTitle = "Tarvelin 2021";

} // namespace kev
