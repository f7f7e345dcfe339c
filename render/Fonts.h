// The fonts the window's texts are set in, where the machine has them but has not registered
// them: the chart's Tahoma, and a font of Courier New's widths for the report.
#pragma once

namespace kev {

// Makes Tahoma (regular and bold) available from Wine's fonts folder when the system has no Tahoma
// of its own, and has "Courier New" stand for Liberation Mono, of the same widths, when only that
// is installed. Where neither is found, texts keep the fonts they fall back to now. Call once,
// after the application object is made and before the first text is measured.
void loadBundledFonts();

} // namespace kev
