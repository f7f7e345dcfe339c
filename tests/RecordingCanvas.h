// A canvas for the tests: it draws nothing and records every call with the pen and font settings
// in force at that moment. Text is measured by a width per character and a fixed height, by font
// size, so that positions can be worked out by hand.
#pragma once

#include "results/Canvas.h"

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
    int call = 0; // index of the textOut in calls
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

class RecordingCanvas final : public Canvas {
public:
    struct Metrics {
        int charWidth = 7;
        int height = 13;
    };
    Metrics defaultMetrics;
    std::map<int, Metrics> metricsBySize; // sizes not listed use defaultMetrics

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
        return metrics().charWidth * static_cast<int>(text.size());
    }
    int textHeight(std::string_view) override { return metrics().height; }

    void textOut(int x, int y, std::string_view text) override {
        texts.push_back({x, y, std::string(text), fontSize, fontBold, fontColor,
                         static_cast<int>(calls.size())});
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
    Metrics metrics() const {
        const auto found = metricsBySize.find(fontSize);
        return found == metricsBySize.end() ? defaultMetrics : found->second;
    }

    int x_ = 0;
    int y_ = 0;
};

} // namespace kev::test
