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

// The vertical scale of the drawing: the base at `base`, the roof (elevation hn) at `top`.
struct Heights {
    int top = 0;
    int base = 0;
    double hn = 0.0;
    int textHeight = 0;
    int y(double elevation) const {
        return base - static_cast<int>(std::nearbyint(elevation / hn * (base - top)));
    }
};

// The border and the title; returns the title's height. A narrow drawing names the two
// quantities alone.
int drawFrameAndTitle(Canvas& canvas, int width, int height, const std::string& direction,
                      const ForceWords& words) {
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
    if (canvas.textWidth(title) > width - 2 * kMargin)
        title = "Fx, Vx: " + std::string(words.direction) + direction;
    canvas.textOut(kMargin, kMargin, title);
    const int titleHeight = canvas.textHeight(title);
    canvas.setFontBold(false);
    canvas.setFontSize(8);
    return titleHeight;
}

// Where levels stand closer than a line of text, the labels of some are left out: from the
// top down, each a line below the last one labelled.
std::vector<bool> labelledLevels(std::span<const ForceDiagramLevel> levels, const Heights& h) {
    std::vector<bool> labelled(levels.size(), false);
    int lastLabel = -h.textHeight;
    for (std::size_t i = levels.size(); i-- > 0;) {
        const int y = h.y(levels[i].elevation);
        if (y - lastLabel >= h.textHeight && h.base - y >= h.textHeight) {
            labelled[i] = true;
            lastLabel = y;
        }
    }
    return labelled;
}

// The building: its base, its axis and floors, the labelled levels' names and elevations.
void drawBuilding(Canvas& canvas, int width, int axis, std::span<const ForceDiagramLevel> levels,
                  const std::vector<bool>& labelled, const Heights& h) {
    const int textHeight = h.textHeight;
    canvas.setPenColor(kInk);
    canvas.moveTo(kMargin, h.base);
    canvas.lineTo(width - kMargin, h.base);
    canvas.moveTo(axis, h.base);
    canvas.lineTo(axis, h.y(h.hn));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int y = h.y(levels[i].elevation);
        canvas.moveTo(axis - 4, y);
        canvas.lineTo(axis + 4, y);
        if (!labelled[i])
            continue;
        const std::string label = levels[i].name + "  " + formatFixed(levels[i].elevation, 0, 2);
        canvas.textOut(axis - 8 - canvas.textWidth(label), y - textHeight / 2, label);
    }
    canvas.textOut(axis - 8 - canvas.textWidth("0.00"), h.base - textHeight / 2, "0.00");
}

// Fx: an arrow at each level, its length the force's share of the largest.
void drawStoryForces(Canvas& canvas, const Panel& forces, std::span<const ForceDiagramLevel> levels,
                     const std::vector<bool>& labelled, const Heights& h) {
    canvas.setPenColor(kForceInk);
    canvas.setFontColor(kForceInk);
    canvas.setPenWidth(2);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int y = h.y(levels[i].elevation);
        const int end = forces.x(levels[i].Fx);
        drawArrow(canvas, forces.left, end, y);
        if (labelled[i])
            canvas.textOut(end + 3, y - h.textHeight, forceText(levels[i].Fx));
    }
}

// Vx: the shear of each story, from the level above it down to the one below, in steps.
void drawStoryShears(Canvas& canvas, const Panel& shears, std::span<const ForceDiagramLevel> levels,
                     const std::vector<bool>& labelled, const Heights& h) {
    const int textHeight = h.textHeight;
    canvas.setPenColor(kShearInk);
    canvas.setFontColor(kShearInk);
    canvas.setPenWidth(1);
    canvas.moveTo(shears.left, h.top - textHeight / 2);
    canvas.lineTo(shears.left, h.base);
    canvas.setPenWidth(2);
    int previousX = shears.left;
    canvas.moveTo(shears.left, h.y(h.hn));
    for (std::size_t i = levels.size(); i-- > 0;) {
        const int yTop = h.y(levels[i].elevation);
        const int yBottom = i == 0 ? h.base : h.y(levels[i - 1].elevation);
        const int x = shears.x(levels[i].Vx);
        canvas.moveTo(previousX, yTop);
        canvas.lineTo(x, yTop);
        canvas.lineTo(x, yBottom);
        previousX = x;
        // A story's shear is named below each level whose label is drawn, and at the base.
        if (labelled[i] || i == 0)
            canvas.textOut(x + 3, (yTop + yBottom) / 2 - textHeight / 2, forceText(levels[i].Vx));
    }
    canvas.moveTo(previousX, h.base);
    canvas.lineTo(shears.left, h.base);
}

} // namespace

void drawForceDiagram(Canvas& canvas, int width, int height,
                      std::span<const ForceDiagramLevel> levels, const std::string& direction,
                      Language language) {
    const ForceWords& words = forceWords(language);
    const int titleHeight = drawFrameAndTitle(canvas, width, height, direction, words);
    if (!drawable(levels))
        return;

    Heights h;
    h.textHeight = canvas.textHeight("0");
    h.top = kMargin + titleHeight + 2 * h.textHeight + 4;
    h.base = height - kMargin - h.textHeight - 4;
    if (h.base - h.top < 2 * h.textHeight)
        return;
    h.hn = levels.back().elevation;

    // The levels' names and elevations stand at the left of the building's axis.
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

    const std::vector<bool> labelled = labelledLevels(levels, h);
    drawBuilding(canvas, width, axis, levels, labelled, h);

    // The headings of the two panels.
    canvas.setFontColor(kForceInk);
    canvas.textOut(forces.left, h.top - 2 * h.textHeight - 2, words.forces);
    canvas.setFontColor(kShearInk);
    canvas.textOut(shears.left, h.top - 2 * h.textHeight - 2, words.shears);

    drawStoryForces(canvas, forces, levels, labelled, h);
    drawStoryShears(canvas, shears, levels, labelled, h);
    canvas.setPenWidth(1);
    canvas.setPenColor(kInk);
    canvas.setFontColor(kInk);
}

} // namespace kev
