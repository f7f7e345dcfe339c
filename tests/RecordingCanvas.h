// A canvas for the tests: it draws nothing and records every call with the pen and font settings
// in force at that moment. Text is measured by a width per character and a fixed height, by font
// size, so that positions can be worked out by hand; or as a real font measures it.
#pragma once

#include "results/Canvas.h"

#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kev::test {

struct RecordedLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Rgb color;
    int width = 0;
    int call = 0; // index of the lineTo in calls
    friend bool operator==(const RecordedLine& a, const RecordedLine& b) {
        return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.color == b.color &&
               a.width == b.width;
    }
};

struct RecordedText {
    int x = 0, y = 0;
    std::string text;
    int size = 0;
    bool bold = false;
    Rgb color;
    int call = 0;              // index of the textOut in calls
    int width = 0, height = 0; // the box it covers, as measured
    friend bool operator==(const RecordedText& a, const RecordedText& b) {
        return a.x == b.x && a.y == b.y && a.text == b.text && a.size == b.size &&
               a.bold == b.bold && a.color == b.color;
    }
};

// For readable failures.
inline void PrintTo(const RecordedLine& l, std::ostream* os) {
    *os << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ") rgb(" << l.color.red
        << "," << l.color.green << "," << l.color.blue << ") width " << l.width;
}
inline void PrintTo(const RecordedText& t, std::ostream* os) {
    *os << "\"" << t.text << "\" at (" << t.x << "," << t.y << ") size " << t.size
        << (t.bold ? " bold" : "") << " rgb(" << t.color.red << "," << t.color.green << ","
        << t.color.blue << ")";
}

// DejaVu Sans, the sans-serif a system without Tahoma draws the chart in, and wider than Tahoma:
// advance widths of the characters ' ' to '~', regular and bold, and the ascent and descent, in
// font units of 2048 to the em.
namespace dejavu {
inline constexpr int kUnitsPerEm = 2048;
inline constexpr int kAscent = 1901;
inline constexpr int kDescent = 483;
inline constexpr std::array<int, 95> kRegular = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};
inline constexpr std::array<int, 95> kBold = {
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1188,
    2048, 1585, 1561, 1503, 1700, 1399, 1399, 1681, 1714, 762,  762,  1587, 1305, 2038, 1714, 1741,
    1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579, 1483, 1485, 936,  748,  936,  1716, 1024,
    1024, 1382, 1466, 1214, 1466, 1389, 891,  1466, 1458, 702,  702,  1362, 702,  2134, 1458, 1407,
    1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335, 1192, 1458, 748,  1458, 1716};
} // namespace dejavu

class RecordingCanvas final : public Canvas {
public:
    struct Metrics {
        int charWidth = 7;
        int height = 13;
    };
    Metrics defaultMetrics;
    std::map<int, Metrics> metricsBySize; // sizes not listed use defaultMetrics
    // Measures as DejaVu Sans at 96 dots an inch does instead, rounding widths up; characters
    // beyond '~' as wide as 'M'.
    bool dejaVuSans = false;

    // The settings now; a test may start the canvas from others.
    Rgb penColor;
    int penWidth = 1;
    int fontSize = 8;
    bool fontBold = false;
    Rgb fontColor;

    // Every call but the measures, by name ("moveTo", "setPenWidth", ...).
    std::vector<std::string> calls;
    std::vector<RecordedLine> lines;
    std::vector<RecordedText> texts;

    void setPenColor(Rgb color) override {
        calls.emplace_back("setPenColor");
        penColor = color;
    }
    void setPenWidth(int width) override {
        calls.emplace_back("setPenWidth");
        penWidth = width;
    }
    void setFontSize(int points) override {
        calls.emplace_back("setFontSize");
        fontSize = points;
    }
    void setFontBold(bool bold) override {
        calls.emplace_back("setFontBold");
        fontBold = bold;
    }
    void setFontColor(Rgb color) override {
        calls.emplace_back("setFontColor");
        fontColor = color;
    }

    int textWidth(std::string_view text) override {
        if (!dejaVuSans)
            return metrics().charWidth * static_cast<int>(text.size());
        const auto& advances = fontBold ? dejavu::kBold : dejavu::kRegular;
        double units = 0;
        for (const unsigned char c : text)
            units += advances[c >= ' ' && c <= '~' ? c - ' ' : 'M' - ' '];
        return static_cast<int>(std::ceil(units * pixelsPerEm() / dejavu::kUnitsPerEm));
    }
    int textHeight(std::string_view) override {
        if (!dejaVuSans)
            return metrics().height;
        const double scale = pixelsPerEm() / dejavu::kUnitsPerEm;
        return static_cast<int>(std::lround(dejavu::kAscent * scale) +
                                std::lround(dejavu::kDescent * scale));
    }

    void textOut(int x, int y, std::string_view text) override {
        texts.push_back({x, y, std::string(text), fontSize, fontBold, fontColor,
                         static_cast<int>(calls.size()), textWidth(text), textHeight(text)});
        calls.emplace_back("textOut");
    }
    void moveTo(int x, int y) override {
        calls.emplace_back("moveTo");
        x_ = x;
        y_ = y;
    }
    void lineTo(int x, int y) override {
        lines.push_back({x_, y_, x, y, penColor, penWidth, static_cast<int>(calls.size())});
        calls.emplace_back("lineTo");
        x_ = x;
        y_ = y;
    }

private:
    double pixelsPerEm() const { return fontSize * 96.0 / 72.0; }
    Metrics metrics() const {
        const auto found = metricsBySize.find(fontSize);
        return found == metricsBySize.end() ? defaultMetrics : found->second;
    }

    int x_ = 0;
    int y_ = 0;
};

} // namespace kev::test
