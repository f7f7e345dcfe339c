// The two logos of the window's left panel: a spectrum over a grid in a circle (Image7), and a
// map pin over the rings of an epicentre (Image11). Both are drawn here, on transparent ground.
#pragma once

#include <QImage>
#include <QSize>

namespace kev {

inline constexpr QSize kLeftLogoSize{225, 225};
inline constexpr QSize kRightLogoSize{523, 616};

QImage renderLeftLogo();
QImage renderRightLogo();

} // namespace kev
