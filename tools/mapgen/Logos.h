// The two logos of the window's left panel: a spectrum over a grid in a circle (Image7), and a
// map pin over the rings of an epicentre (Image11). Both are drawn here, on transparent ground.
#pragma once

#include <QImage>
#include <QSize>

#include <string>

namespace kev {

inline constexpr QSize kLeftLogoSize{225, 225};
inline constexpr QSize kRightLogoSize{523, 616};

QImage renderLeftLogo();
// The left logo is also the program's icon: the same drawing scaled to `pixels` x `pixels`, with no
// line thinner than one pixel, and as SVG text in the units of kLeftLogoSize.
QImage renderLeftLogoIcon(int pixels);
std::string leftLogoSvg();
QImage renderRightLogo();

} // namespace kev
