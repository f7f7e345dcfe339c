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

// The logos' places in the window's left panel (SitePanel) at twice their size there: what
// panelLogo makes of them, smoothly scaled, not kept in proportion, as the panel shows them.
inline constexpr QSize kLeftLogoPanelSize{2 * 85, 2 * 87};
inline constexpr QSize kRightLogoPanelSize{2 * 88, 2 * 87};
QImage panelLogo(const QImage& logo, QSize size);

} // namespace kev
