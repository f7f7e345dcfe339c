#include "results/ForceDiagram.h"

#include "data/Format.h"
#include "results/ForceWords.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kev {

namespace {

constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kFrame{160, 160, 160};
constexpr Rgb kForceInk{200, 40, 30};
constexpr Rgb kShearInk{20, 80, 180};
constexpr int kMargin = 8;
constexpr int kArrowHead = 5;

bool drawable(std::span<const ForceDiagramLevel> levels) {
    if (levels.empty())
        return false;
    double below = 0.0;
    for (const ForceDiagramLevel& level : levels) {
        if (!std::isfinite(level.elevation) || !std::isfinite(level.Fx) ||
            !std::isfinite(level.Vx) || level.elevation <= below)
            return false;
        below = level.elevation;
    }
    return true;
}

// A force as the drawing labels it: whole kN, or one decimal below 10 kN.
std::string forceText(double kN) {
    return formatFixed(kN, 0, std::fabs(kN) < 10.0 ? 1 : 0);
}

// The panel of one quantity: its heading, its zero line and its scale.
struct Panel {
    int left = 0;
    int right = 0;
    double largest = 0.0;
    int x(double value) const {
        const double share = largest > 0.0 ? std::clamp(value / largest, 0.0, 1.0) : 0.0;
        return left + static_cast<int>(std::nearbyint(share * (right - left)));
    }
};

void drawArrow(Canvas& canvas, int fromX, int toX, int y) {
    canvas.moveTo(fromX, y);
    canvas.lineTo(toX, y);
    if (toX - fromX < kArrowHead)
        return;
    canvas.moveTo(toX - kArrowHead, y - kArrowHead / 2 - 1);
    canvas.lineTo(toX, y);
    canvas.lineTo(toX - kArrowHead, y + kArrowHead / 2 + 1);
}

} // namespace

void drawForceDiagram(Canvas& canvas, int width, int height,
                      std::span<const ForceDiagramLevel> levels, const std::string& direction,
                      Language language) {
    const ForceWords& words = forceWords(language);
    canvas.setPenWidth(1);
    canvas.setPenColor(kFrame);
    canvas.moveTo(0, 0);
    canvas.lineTo(width - 1, 0);
    canvas.lineTo(width - 1, height - 1);
    canvas.lineTo(0, height - 1);
    canvas.lineTo(0, 0);

    canvas.setFontBold(true);
    canvas.setFontSize(9);
    canvas.setFontColor(kInk);
    std::string title = std::string(words.drawingTitle) + ", " + words.direction + direction;
    // A narrow drawing names the two quantities alone.
    if (canvas.textWidth(title) > width - 2 * kMargin)
        title = "Fx, Vx: " + std::string(words.direction) + direction;
    canvas.textOut(kMargin, kMargin, title);
    const int titleHeight = canvas.textHeight(title);
    canvas.setFontBold(false);
    canvas.setFontSize(8);
    if (!drawable(levels))
        return;

    const int textHeight = canvas.textHeight("0");
    const int top = kMargin + titleHeight + 2 * textHeight + 4;
    const int base = height - kMargin - textHeight - 4;
    if (base - top < 2 * textHeight)
        return;
    const double hn = levels.back().elevation;
    const auto yOf = [&](double elevation) {
        return base - static_cast<int>(std::nearbyint(elevation / hn * (base - top)));
    };

    // The building: the levels' names and elevations at the left, its axis and floors.
    int labelRoom = 0;
    for (const ForceDiagramLevel& level : levels)
        labelRoom = std::max(
            labelRoom, canvas.textWidth(level.name + "  " + formatFixed(level.elevation, 0, 2)));
    const int axis = kMargin + labelRoom + 8;
    const int usable = width - axis - kMargin;
    if (usable < 60)
        return;
    Panel forces{axis + 12, axis + usable / 2 - 30, 0.0};
    Panel shears{axis + usable / 2 + 6, width - kMargin - 30, 0.0};
    for (const ForceDiagramLevel& level : levels) {
        forces.largest = std::max(forces.largest, level.Fx);
        shears.largest = std::max(shears.largest, level.Vx);
    }

    canvas.setPenColor(kInk);
    canvas.moveTo(kMargin, base);
    canvas.lineTo(width - kMargin, base);
    canvas.moveTo(axis, base);
    canvas.lineTo(axis, yOf(hn));
    // Where levels stand closer than a line of text, the labels of some are left out: from the
    // top down, each a line below the last one labelled.
    std::vector<bool> labelled(levels.size(), false);
    int lastLabel = -textHeight;
    for (std::size_t i = levels.size(); i-- > 0;) {
        const int y = yOf(levels[i].elevation);
        if (y - lastLabel >= textHeight && base - y >= textHeight) {
            labelled[i] = true;
            lastLabel = y;
        }
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int y = yOf(levels[i].elevation);
        canvas.moveTo(axis - 4, y);
        canvas.lineTo(axis + 4, y);
        if (!labelled[i])
            continue;
        const std::string label = levels[i].name + "  " + formatFixed(levels[i].elevation, 0, 2);
        canvas.textOut(axis - 8 - canvas.textWidth(label), y - textHeight / 2, label);
    }
    canvas.textOut(axis - 8 - canvas.textWidth("0.00"), base - textHeight / 2, "0.00");

    // The headings of the two panels.
    canvas.setFontColor(kForceInk);
    canvas.textOut(forces.left, top - 2 * textHeight - 2, words.forces);
    canvas.setFontColor(kShearInk);
    canvas.textOut(shears.left, top - 2 * textHeight - 2, words.shears);

    // Fx: an arrow at each level, its length the force's share of the largest.
    canvas.setPenColor(kForceInk);
    canvas.setFontColor(kForceInk);
    canvas.setPenWidth(2);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int y = yOf(levels[i].elevation);
        const int end = forces.x(levels[i].Fx);
        drawArrow(canvas, forces.left, end, y);
        if (labelled[i])
            canvas.textOut(end + 3, y - textHeight, forceText(levels[i].Fx));
    }

    // Vx: the shear of each story, from the level above it down to the one below, in steps.
    canvas.setPenColor(kShearInk);
    canvas.setFontColor(kShearInk);
    canvas.setPenWidth(1);
    canvas.moveTo(shears.left, top - textHeight / 2);
    canvas.lineTo(shears.left, base);
    canvas.setPenWidth(2);
    int previousX = shears.left;
    canvas.moveTo(shears.left, yOf(hn));
    for (std::size_t i = levels.size(); i-- > 0;) {
        const int yTop = yOf(levels[i].elevation);
        const int yBottom = i == 0 ? base : yOf(levels[i - 1].elevation);
        const int x = shears.x(levels[i].Vx);
        canvas.moveTo(previousX, yTop);
        canvas.lineTo(x, yTop);
        canvas.lineTo(x, yBottom);
        previousX = x;
        // A story's shear is named below each level whose label is drawn, and at the base.
        if (labelled[i] || i == 0)
            canvas.textOut(x + 3, (yTop + yBottom) / 2 - textHeight / 2, forceText(levels[i].Vx));
    }
    canvas.moveTo(previousX, base);
    canvas.lineTo(shears.left, base);
    canvas.setPenWidth(1);
    canvas.setPenColor(kInk);
    canvas.setFontColor(kInk);
}

} // namespace kev
