// The drawing surface the chart is drawn on: a small interface, so that the chart is core code
// and the window, the command-line tool and the tests each bring their own surface.
#pragma once

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kev {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Pen and font settings persist on a canvas from one call to the next, as on a bitmap's canvas.
// Positions are pixels, origin top-left, y downwards. Texts are drawn on an opaque white box.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void setPenColor(Rgb color) = 0;
    virtual void setPenWidth(int width) = 0;
    virtual void setFontSize(int points) = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual void setFontColor(Rgb color) = 0;

    // Measured in the current font.
    virtual int textWidth(std::string_view text) = 0;
    virtual int textHeight(std::string_view text) = 0;

    // The text with its top-left corner at (x, y).
    virtual void textOut(int x, int y, std::string_view text) = 0;
    virtual void moveTo(int x, int y) = 0;
    // A line from the current position to (x, y), which becomes the current position.
    virtual void lineTo(int x, int y) = 0;

    // Whether the canvas keeps positions between pixels, as a drawing (SVG, PDF) does: curves are
    // then given to it through moveToExact and lineToExact, so that they do not step when the
    // drawing is zoomed or printed. A bitmap's canvas takes whole pixels.
    virtual bool keepsFractions() const { return false; }
    // As moveTo and lineTo; where the canvas keeps no fractions, at the nearest pixel.
    virtual void moveToExact(double x, double y) { moveTo(nearestPixel(x), nearestPixel(y)); }
    virtual void lineToExact(double x, double y) { lineTo(nearestPixel(x), nearestPixel(y)); }

protected:
    // Half to even, within a range that converts to int safely; not-a-number gives 0.
    static int nearestPixel(double value) {
        return std::isnan(value) ? 0
                                 : static_cast<int>(std::nearbyint(std::clamp(value, -1e9, 1e9)));
    }
};

} // namespace kev
