#include "render/ReportPdf.h"

#include "render/ChartFiles.h"
#include "render/MotionsCharts.h"
#include "render/QtCanvas.h"
#include "render/SiteMap.h"
#include "render/Utf8Text.h"
#include "results/ForceDiagram.h"
#include "results/ReportSheet.h"
#include "results/ReportSources.h"
#include "results/Words.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

namespace kev {

namespace {

// Device units are pixels at the chart's resolution; 15 mm margins on A4.
constexpr qreal kMarginMm = 15.0;
// The chart's share of the text's width: room enough below it for a class's points at the usual
// Tmax on the first page.
constexpr qreal kChartShare = 0.86;
// The least share of its size the chart is drawn at to stay on the page of the values.
constexpr qreal kChartLeast = 0.75;

// The rows of values stand a little apart, to be read across.
constexpr qreal kRowSpacing = 1.12;

const QColor kInk(0, 0, 0);
const QColor kNoticeInk(160, 0, 0);
const QColor kRuleGrey(160, 160, 160);

// A fixed pitch for the soil log's table, whose columns are made of blanks.
QFont fixedPitchFont(int points) {
    QFont font(QStringLiteral("DejaVu Sans Mono"), points);
    font.setStyleHint(QFont::Monospace);
    return font;
}

struct Fonts {
    QFont title = QtCanvas::font(15, true);
    QFont notice = QtCanvas::font(9, true);
    QFont heading = QtCanvas::font(10, true);
    QFont body = QtCanvas::font(9, false);
    QFont tableHead = QtCanvas::font(8, true);
    QFont table = QtCanvas::font(8, false);
    QFont footer = QtCanvas::font(8, false);
    QFont fixed = fixedPitchFont(7);
    QFont source = QtCanvas::font(7, false);
};

const QColor kSourceInk(70, 70, 70);

// A text on a page, by its top-left corner, or by its top-right one when right-aligned.
struct PlacedText {
    QPointF at;
    QString text;
    const QFont* font = nullptr;
    QColor color;
    bool alignRight = false;
};

struct Page {
    std::vector<PlacedText> texts;
    std::vector<QLineF> rules;
    std::optional<QRectF> chart;
    std::vector<QRectF> boxes;          // the signature boxes
    std::optional<QRectF> map;          // the site map
    std::optional<QRectF> motionsChart; // the chart of the ground-motion records
    std::optional<QRectF> histories;    // a matched record's histories before and after
    // The drawings of the lateral forces: their places and their directions' levels.
    std::vector<std::pair<QRectF, const ForceDirectionSheet*>> forceDiagrams;
};

// The pages, filled from the top down: texts are measured on the PDF's own device.
class Layout {
public:
    Layout(const QPaintDevice& device, QSizeF area, const Fonts& fonts)
        : device_(device), area_(area), fonts_(fonts) {
        pages_.emplace_back();
    }

    qreal width() const { return area_.width(); }
    // Where the page's content ends: the footer keeps a line and a half.
    qreal bottom() const { return area_.height() - 1.5 * lineHeight(fonts_.footer); }
    qreal lineHeight(const QFont& font) const { return QFontMetricsF(font, &device_).height(); }
    qreal textWidth(const QFont& font, const QString& text) const {
        return QFontMetricsF(font, &device_).horizontalAdvance(text);
    }
    QString elided(const QFont& font, const QString& text, qreal room) const {
        return QFontMetricsF(font, &device_).elidedText(text, Qt::ElideRight, room);
    }
    // `text` whole, in as many lines of `room` as it takes: broken at blanks, and within a word
    // only where the word alone is wider than the room. One line for a text that fits.
    QStringList wrapped(const QFont& font, const QString& text, qreal room) const {
        if (text.isEmpty() || textWidth(font, text) <= room)
            return {text};
        QTextLayout lines(text, font, &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        lines.setTextOption(option);
        QStringList found;
        lines.beginLayout();
        for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
            line.setLineWidth(std::max<qreal>(room, 1));
            QString part = text.mid(line.textStart(), line.textLength());
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            found << part;
        }
        lines.endLayout();
        return found;
    }
    // The head of the pages after the first, and the rule below it.
    void setPageHead(const QString& head) { pageHead_ = head; }

    void text(qreal x, qreal y, const QString& text, const QFont& font, QColor color = kInk,
              bool alignRight = false) {
        pages_.back().texts.push_back({QPointF(x, y), text, &font, color, alignRight});
    }
    void rule(qreal x1, qreal y1, qreal x2, qreal y2) {
        pages_.back().rules.emplace_back(x1, y1, x2, y2);
    }
    void chart(const QRectF& place) { pages_.back().chart = place; }
    void box(const QRectF& place) { pages_.back().boxes.push_back(place); }
    void map(const QRectF& place) { pages_.back().map = place; }
    void forceDiagram(const QRectF& place, const ForceDirectionSheet& direction) {
        pages_.back().forceDiagrams.emplace_back(place, &direction);
    }
    void motionsChart(const QRectF& place) { pages_.back().motionsChart = place; }
    void histories(const QRectF& place) { pages_.back().histories = place; }
    void newPage() {
        pages_.emplace_back();
        y = 0;
        if (pageHead_.isEmpty())
            return;
        for (const QString& part : pageHead_.split(QLatin1Char('\n')))
            for (const QString& line : wrapped(fonts_.source, part, width())) {
                text(0, y, line, fonts_.source, kSourceInk);
                y += lineHeight(fonts_.source);
            }
        y += lineHeight(fonts_.source) * 0.3;
        rule(0, y, width(), y);
        y += lineHeight(fonts_.body) * 0.6;
    }
    const std::vector<Page>& pages() const { return pages_; }

    qreal y = 0; // the top of what comes next

private:
    const QPaintDevice& device_;
    QSizeF area_;
    const Fonts& fonts_;
    std::vector<Page> pages_;
    QString pageHead_;
};

bool isNumber(const std::string& value) {
    const std::size_t digit = !value.empty() && (value[0] == '-' || value[0] == '+') ? 1 : 0;
    return value.size() > digit && value[digit] >= '0' && value[digit] <= '9';
}

// A block in a column from `x`, `room` wide, from `top` down: its heading, then a row per value,
// the labels in a column and the numbers right-aligned in the next, each followed by its unit.
// Returns the bottom of the block.
qreal layBlock(Layout& layout, const Fonts& fonts, const SheetBlock& block, qreal x, qreal room,
               qreal top) {
    qreal y = top;
    layout.text(x, y, layout.elided(fonts.heading, fromUtf8(block.heading), room), fonts.heading);
    y += layout.lineHeight(fonts.heading) * 1.15;
    const qreal gap = layout.textWidth(fonts.body, QStringLiteral("  "));
    qreal labels = 0;
    qreal numbers = 0;
    for (const SheetRow& row : block.rows) {
        labels = std::max(labels, layout.textWidth(fonts.body, fromUtf8(row.label)));
        if (isNumber(row.value))
            numbers = std::max(numbers, layout.textWidth(fonts.body, fromUtf8(row.value)));
    }
    const qreal indent = gap;
    const qreal valueX = x + indent + labels + gap;
    // The sources stand in a column of their own after the widest number and unit.
    qreal sourceX = valueX + numbers;
    for (const SheetRow& row : block.rows)
        if (isNumber(row.value) && !row.unit.empty())
            sourceX = std::max(sourceX, valueX + numbers +
                                            layout.textWidth(fonts.body, QStringLiteral(" ") +
                                                                             fromUtf8(row.unit)));
    sourceX += gap;
    for (const SheetRow& row : block.rows) {
        layout.text(x + indent, y, fromUtf8(row.label), fonts.body);
        const QString value = fromUtf8(row.value);
        // A unit that is a word stands off by a blank; a degree sign follows the number.
        const bool word =
            !row.unit.empty() && std::isalpha(static_cast<unsigned char>(row.unit[0]));
        const QString unit = (word ? QStringLiteral(" ") : QString()) + fromUtf8(row.unit);
        qreal end = 0;
        if (isNumber(row.value)) {
            layout.text(valueX + numbers, y, value, fonts.body, kInk, true);
            end = valueX + numbers;
        } else {
            // A text is never cut: it takes the lines it needs, the unit after the last.
            const QStringList lines = layout.wrapped(
                fonts.body, value, x + room - valueX - layout.textWidth(fonts.body, unit));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    y += layout.lineHeight(fonts.body) * kRowSpacing;
                layout.text(valueX, y, lines[i], fonts.body);
            }
            end = valueX + layout.textWidth(fonts.body, lines.back());
        }
        if (!unit.isEmpty())
            layout.text(end, y, unit, fonts.body);
        if (!row.source.empty() && isNumber(row.value))
            layout.text(sourceX,
                        y + layout.lineHeight(fonts.body) - layout.lineHeight(fonts.source),
                        layout.elided(fonts.source, fromUtf8(row.source), x + room - sourceX),
                        fonts.source, kSourceInk);
        else if (!row.source.empty())
            layout.text(std::max(sourceX, end + gap),
                        y + layout.lineHeight(fonts.body) - layout.lineHeight(fonts.source),
                        layout.elided(fonts.source, fromUtf8(row.source),
                                      x + room - std::max(sourceX, end + gap)),
                        fonts.source, kSourceInk);
        y += layout.lineHeight(fonts.body) * kRowSpacing;
    }
    return y;
}

// Blocks in two columns: each to the column that ends higher, the left one first.
qreal layColumns(Layout& layout, const Fonts& fonts, const std::vector<const SheetBlock*>& left,
                 const std::vector<const SheetBlock*>& right, qreal top) {
    const qreal gutter = layout.width() * 0.04;
    const qreal room = (layout.width() - gutter) / 2;
    const qreal blockGap = layout.lineHeight(fonts.body) * 0.6;
    qreal leftY = top;
    for (const SheetBlock* block : left)
        leftY = layBlock(layout, fonts, *block, 0, room, leftY) + blockGap;
    qreal rightY = top;
    for (const SheetBlock* block : right)
        rightY = layBlock(layout, fonts, *block, room + gutter, room, rightY) + blockGap;
    return std::max(leftY, rightY);
}

// The class's points, T and Sa side by side in pairs of columns, filled down then across, on as
// many pages as they take.
void layPoints(Layout& layout, const Fonts& fonts, const ReportSheet& sheet,
               const SheetClass& sheetClass) {
    const QString periodHead = fromUtf8(sheet.periodHeading);
    const QString valueHead = fromUtf8(sheet.valueHeading);
    qreal periodWidth = layout.textWidth(fonts.tableHead, periodHead);
    qreal valueWidth = layout.textWidth(fonts.tableHead, valueHead);
    for (const SheetPoint& point : sheetClass.points) {
        periodWidth = std::max(periodWidth, layout.textWidth(fonts.table, fromUtf8(point.period)));
        valueWidth = std::max(valueWidth, layout.textWidth(fonts.table, fromUtf8(point.value)));
    }
    const qreal innerGap = layout.textWidth(fonts.table, QStringLiteral("   "));
    const qreal pairGap = layout.textWidth(fonts.table, QStringLiteral("      "));
    const qreal pairWidth = periodWidth + innerGap + valueWidth;
    const int pairs =
        std::max(1, static_cast<int>((layout.width() + pairGap) / (pairWidth + pairGap)));
    const qreal headingHeight = layout.lineHeight(fonts.heading) * 1.2;
    const qreal headHeight = layout.lineHeight(fonts.tableHead) * 1.2;
    const qreal rowHeight = layout.lineHeight(fonts.table);
    const QString heading =
        fromUtf8(sheet.pointsHeading) + QStringLiteral(", ") + fromUtf8(sheetClass.name);

    std::size_t next = 0;
    bool continued = false;
    const std::size_t count = sheetClass.points.size();
    do {
        // A heading with fewer than three rows below it goes to the next page.
        if (layout.bottom() - layout.y < headingHeight + headHeight + 3 * rowHeight)
            layout.newPage();
        layout.text(0, layout.y,
                    continued ? heading + fromUtf8(reportWords(sheet.language).continued) : heading,
                    fonts.heading);
        layout.y += headingHeight;
        const std::size_t rowsFit = static_cast<std::size_t>(
            std::max(1.0, std::floor((layout.bottom() - layout.y - headHeight) / rowHeight)));
        const std::size_t left = count - next;
        const std::size_t rows =
            std::min(rowsFit, (left + static_cast<std::size_t>(pairs) - 1) / pairs);
        const std::size_t used = rows == 0 ? 0 : (std::min(left, rows * pairs) + rows - 1) / rows;
        for (std::size_t pair = 0; pair < std::max<std::size_t>(used, 1); ++pair) {
            const qreal x = static_cast<qreal>(pair) * (pairWidth + pairGap);
            layout.text(x + periodWidth, layout.y, periodHead, fonts.tableHead, kInk, true);
            layout.text(x + pairWidth, layout.y, valueHead, fonts.tableHead, kInk, true);
            if (pair > 0)
                layout.rule(x - pairGap / 2, layout.y, x - pairGap / 2,
                            layout.y + headHeight + static_cast<qreal>(rows) * rowHeight);
        }
        const qreal tableRight =
            static_cast<qreal>(std::max<std::size_t>(used, 1)) * (pairWidth + pairGap) - pairGap;
        layout.rule(0, layout.y + headHeight - 2, tableRight, layout.y + headHeight - 2);
        layout.y += headHeight;
        for (std::size_t k = 0; k < rows * pairs && next < count; ++k, ++next) {
            const SheetPoint& point = sheetClass.points[next];
            const qreal x = static_cast<qreal>(k / rows) * (pairWidth + pairGap);
            const qreal y = layout.y + static_cast<qreal>(k % rows) * rowHeight;
            layout.text(x + periodWidth, y, fromUtf8(point.period), fonts.table, kInk, true);
            layout.text(x + pairWidth, y, fromUtf8(point.value), fonts.table, kInk, true);
        }
        layout.y += static_cast<qreal>(rows) * rowHeight + rowHeight;
        continued = true;
    } while (next < count);
}

// Lines under a heading in the fixed pitch, on as many pages as they take.
void layLines(Layout& layout, const Fonts& fonts, const std::string& heading,
              const std::vector<std::string>& lines) {
    if (lines.empty())
        return;
    const qreal headingHeight = layout.lineHeight(fonts.heading) * 1.2;
    const qreal rowHeight = layout.lineHeight(fonts.fixed);
    if (layout.bottom() - layout.y < headingHeight + 3 * rowHeight)
        layout.newPage();
    layout.text(0, layout.y, fromUtf8(heading), fonts.heading);
    layout.y += headingHeight;
    for (const std::string& line : lines) {
        if (layout.bottom() - layout.y < rowHeight)
            layout.newPage();
        layout.text(0, layout.y, layout.elided(fonts.fixed, fromUtf8(line), layout.width()),
                    fonts.fixed);
        layout.y += rowHeight;
    }
}

// The project block on the left, the empty signature boxes of the engineer and the checker on
// the right, each with the name and the place for the date below it.
void layProjectHead(Layout& layout, const Fonts& fonts, const ReportSheet& sheet) {
    const ReportWords& words = reportWords(sheet.language);
    const qreal gutter = layout.width() * 0.04;
    const qreal room = (layout.width() - gutter) / 2;
    const qreal top = layout.y;
    const qreal blockBottom = layBlock(layout, fonts, sheet.project, 0, room, top);

    const qreal x0 = room + gutter;
    layout.text(x0, top, fromUtf8(words.signatureHeading), fonts.heading);
    const qreal boxTop = top + layout.lineHeight(fonts.heading) * 1.15;
    const qreal boxGap = gutter / 2;
    const qreal boxWidth = (room - boxGap) / 2;
    const qreal boxHeight = layout.lineHeight(fonts.body) * 5;
    const std::string* names[2] = {nullptr, nullptr};
    std::string registration;
    // The project block's rows are in projectFieldLabels' order: engineer, registration, checker.
    const auto rowValue = [&](std::string ProjectBlock::*field) -> const std::string* {
        const auto& labels = projectFieldLabels();
        for (std::size_t i = 0; i < labels.size() && i < sheet.project.rows.size(); ++i)
            if (labels[i].field == field)
                return &sheet.project.rows[i].value;
        return nullptr;
    };
    names[0] = rowValue(&ProjectBlock::engineer);
    names[1] = rowValue(&ProjectBlock::checker);
    if (const std::string* value = rowValue(&ProjectBlock::engineerRegistration))
        registration = *value;
    const char* captions[2] = {words.preparedBy, words.checkedBy};
    qreal bottom = boxTop;
    for (int i = 0; i < 2; ++i) {
        const qreal x = x0 + i * (boxWidth + boxGap);
        layout.text(x, boxTop, fromUtf8(captions[i]), fonts.body);
        const qreal top2 = boxTop + layout.lineHeight(fonts.body) * 1.1;
        layout.box(QRectF(x, top2, boxWidth, boxHeight));
        qreal y = top2 + boxHeight + layout.lineHeight(fonts.body) * 0.2;
        const QString name = names[i] ? fromUtf8(*names[i]) : QString();
        layout.text(x, y, layout.elided(fonts.body, name, boxWidth), fonts.body);
        y += layout.lineHeight(fonts.body);
        if (i == 0 && !registration.empty()) {
            layout.text(
                x, y,
                layout.elided(fonts.source,
                              fromUtf8(std::string(words.registration) + " " + registration),
                              boxWidth),
                fonts.source, kSourceInk);
            y += layout.lineHeight(fonts.source);
        }
        layout.text(x, y, fromUtf8(words.signatureDate), fonts.source, kSourceInk);
        y += layout.lineHeight(fonts.source);
        bottom = std::max(bottom, y);
    }
    layout.y = std::max(blockBottom, bottom) + layout.lineHeight(fonts.body) * 0.4;
    layout.rule(0, layout.y, layout.width(), layout.y);
    layout.y += layout.lineHeight(fonts.body) * 0.6;
}

// The site map, headed, below the shorter of the two columns of values: as high as the longer
// column leaves room for, within bounds.
void laySiteMap(Layout& layout, const Fonts& fonts, const ReportSheet& sheet,
                const std::vector<const SheetBlock*>& left,
                const std::vector<const SheetBlock*>& right, qreal top) {
    const qreal gutter = layout.width() * 0.04;
    const qreal room = (layout.width() - gutter) / 2;
    const qreal blockGap = layout.lineHeight(fonts.body) * 0.6;
    // Each column's bottom, measured on a scratch layout.
    Layout scratch = layout;
    const qreal leftY = layColumns(scratch, fonts, left, {}, top);
    const qreal rightY = layColumns(scratch, fonts, {}, right, top);
    const qreal x = leftY <= rightY ? 0 : room + gutter;
    const qreal y = std::min(leftY, rightY);
    const qreal headingHeight = layout.lineHeight(fonts.heading) * 1.15;
    const qreal indent = layout.textWidth(fonts.body, QStringLiteral("  "));
    const qreal height = std::clamp(std::max(leftY, rightY) - y - headingHeight - blockGap,
                                    layout.lineHeight(fonts.body) * 8, room * 0.5);
    layout.text(x, y, fromUtf8(reportWords(sheet.language).mapHeading), fonts.heading);
    layout.map(QRectF(x + indent, y + headingHeight, room - indent, height));
    layout.y = std::max(layout.y, y + headingHeight + height + blockGap);
}

// A direction's table of levels from `x`, `room` wide: the level's name to the left, the numbers
// right-aligned under their headings, on as many pages as it takes. Returns the bottom of the
// part on the page it ends on.
qreal layForceTable(Layout& layout, const Fonts& fonts, const ForceTable& table, qreal room) {
    const std::size_t columns = table.headings.size();
    std::vector<qreal> widths(columns, 0);
    for (std::size_t c = 0; c < columns; ++c) {
        widths[c] = layout.textWidth(fonts.tableHead, fromUtf8(table.headings[c]));
        for (const auto& row : table.rows)
            if (c < row.size())
                widths[c] = std::max(widths[c], layout.textWidth(fonts.table, fromUtf8(row[c])));
    }
    qreal total = 0;
    for (const qreal width : widths)
        total += width;
    const qreal gap = columns > 1 ? std::max<qreal>(4, (room - total) / (columns - 1)) : 0;
    const qreal headHeight = layout.lineHeight(fonts.tableHead) * 1.2;
    const qreal rowHeight = layout.lineHeight(fonts.table);
    const auto head = [&] {
        qreal x = 0;
        for (std::size_t c = 0; c < columns; ++c) {
            const QString text = fromUtf8(table.headings[c]);
            if (c == 0)
                layout.text(x, layout.y, text, fonts.tableHead);
            else
                layout.text(x + widths[c], layout.y, text, fonts.tableHead, kInk, true);
            x += widths[c] + gap;
        }
        layout.rule(0, layout.y + headHeight - 2, std::min(room, x - gap),
                    layout.y + headHeight - 2);
        layout.y += headHeight;
    };
    head();
    for (const auto& row : table.rows) {
        if (layout.bottom() - layout.y < rowHeight) {
            layout.newPage();
            head();
        }
        qreal x = 0;
        for (std::size_t c = 0; c < columns && c < row.size(); ++c) {
            const QString text = fromUtf8(row[c]);
            if (c == 0)
                layout.text(x, layout.y, layout.elided(fonts.table, text, widths[c]), fonts.table);
            else
                layout.text(x + widths[c], layout.y, text, fonts.table, kInk, true);
            x += widths[c] + gap;
        }
        layout.y += rowHeight;
    }
    return layout.y;
}

// The lateral forces on pages of their own: the building's values, then each direction's values,
// its warning when its system is not permitted, and its table of levels with the drawing of its
// forces and shears beside it.
void layForces(Layout& layout, const Fonts& fonts, const ForceSheet& forces) {
    layout.newPage();
    layout.text(0, layout.y, fromUtf8(forces.heading), fonts.title);
    layout.y += layout.lineHeight(fonts.title) * 1.1;
    const qreal blockGap = layout.lineHeight(fonts.body) * 0.6;
    SheetBlock building = forces.building;
    building.heading.clear();
    layout.y = layBlock(layout, fonts, building, 0, layout.width(), layout.y) + blockGap;
    for (const ForceDirectionSheet* direction : {&forces.x, &forces.y}) {
        // A direction starts on a new page unless its values fit below what is there.
        const qreal valuesHeight = (static_cast<qreal>(direction->values.rows.size()) + 3) *
                                   layout.lineHeight(fonts.body) * kRowSpacing;
        if (layout.bottom() - layout.y < valuesHeight)
            layout.newPage();
        if (!direction->warning.empty()) {
            layout.text(0, layout.y, fromUtf8(direction->heading), fonts.heading);
            layout.y += layout.lineHeight(fonts.heading) * 1.15;
            for (const QString& line :
                 layout.wrapped(fonts.notice, fromUtf8(direction->warning), layout.width())) {
                layout.text(0, layout.y, line, fonts.notice, kNoticeInk);
                layout.y += layout.lineHeight(fonts.notice);
            }
            SheetBlock values = direction->values;
            values.heading.clear();
            layout.y = layBlock(layout, fonts, values, 0, layout.width(), layout.y) + blockGap;
        } else {
            layout.y =
                layBlock(layout, fonts, direction->values, 0, layout.width(), layout.y) + blockGap;
        }
        // The table on the left, the drawing on the right, as high as the table or a third of
        // the page.
        const qreal tableRoom = layout.width() * 0.58;
        const qreal drawingX = tableRoom + layout.width() * 0.04;
        const qreal drawingWidth = layout.width() - drawingX;
        const qreal least = std::min(drawingWidth * 1.1, layout.bottom() * 0.4);
        const qreal tableHeight = (static_cast<qreal>(direction->levels.rows.size()) + 2) *
                                  layout.lineHeight(fonts.table);
        if (layout.bottom() - layout.y <
            std::min(std::max(least, tableHeight), layout.bottom() * 0.6))
            layout.newPage();
        const qreal top = layout.y;
        const qreal height = std::min(std::max(least, tableHeight), layout.bottom() - top);
        layout.forceDiagram(QRectF(drawingX, top, drawingWidth, height), *direction);
        const std::size_t pageBefore = layout.pages().size();
        const qreal bottom = layForceTable(layout, fonts, direction->levels, tableRoom);
        layout.y = (layout.pages().size() == pageBefore ? std::max(bottom, top + height) : bottom) +
                   blockGap * 2;
    }
}

// The suite of ground-motion records on a page of its own: its heading, the table of the
// records, the lines about the target, the range and the rules with their clauses, the chart.
void layMotions(Layout& layout, const Fonts& fonts, const MotionsRun& motions,
                ReportLanguage language) {
    const MotionWords& words = motionWords(language);
    layout.newPage();
    layout.text(0, layout.y, fromUtf8(words.heading), fonts.heading);
    layout.y += layout.lineHeight(fonts.heading) * 1.2;
    const std::vector<MotionTableRow> rows = motionTableRows(motions);
    const MotionTableRow head{words.id,       words.files, words.timeStep,
                              words.duration, words.pga,   words.factor};
    const auto fields = [](const MotionTableRow& row) {
        return std::array<QString, 6>{fromUtf8(row.id),  fromUtf8(row.files),
                                      fromUtf8(row.dt),  fromUtf8(row.duration),
                                      fromUtf8(row.pga), fromUtf8(row.factor)};
    };
    std::array<qreal, 6> widths{};
    for (std::size_t k = 0; k < 6; ++k)
        widths[k] = layout.textWidth(fonts.tableHead, fields(head)[k]);
    for (const MotionTableRow& row : rows)
        for (std::size_t k = 0; k < 6; ++k)
            widths[k] = std::max(widths[k], layout.textWidth(fonts.table, fields(row)[k]));
    const qreal gap = layout.textWidth(fonts.table, QStringLiteral("    "));
    // The files take what the other columns leave.
    qreal others = 0;
    for (std::size_t k = 0; k < 6; ++k)
        others += k == 1 ? 0 : widths[k] + gap;
    widths[1] = std::min(widths[1], std::max<qreal>(layout.width() - others, gap));
    const auto lay = [&](const MotionTableRow& row, const QFont& font) {
        const std::array<QString, 6> texts = fields(row);
        qreal x = 0;
        for (std::size_t k = 0; k < 6; ++k) {
            if (k < 2)
                layout.text(x, layout.y, layout.elided(font, texts[k], widths[k]), font);
            else
                layout.text(x + widths[k], layout.y, texts[k], font, kInk, true);
            x += widths[k] + gap;
        }
        layout.y += layout.lineHeight(font);
    };
    lay(head, fonts.tableHead);
    layout.rule(0, layout.y, layout.width(), layout.y);
    layout.y += layout.lineHeight(fonts.table) * 0.2;
    for (const MotionTableRow& row : rows) {
        if (layout.bottom() - layout.y < layout.lineHeight(fonts.table))
            layout.newPage();
        lay(row, fonts.table);
    }
    layout.y += layout.lineHeight(fonts.body) * 0.5;
    for (const std::string& line : motionSummaryLines(motions, language))
        for (const QString& part : layout.wrapped(fonts.body, fromUtf8(line), layout.width())) {
            if (layout.bottom() - layout.y < layout.lineHeight(fonts.body))
                layout.newPage();
            layout.text(0, layout.y, part, fonts.body);
            layout.y += layout.lineHeight(fonts.body);
        }
    layout.y += layout.lineHeight(fonts.body) * 0.5;
    const qreal chartWidth = layout.width() * kChartShare;
    const qreal chartHeight = chartWidth * kDefaultChartSize.height() / kDefaultChartSize.width();
    if (layout.bottom() - layout.y < chartHeight)
        layout.newPage();
    layout.motionsChart(
        QRectF((layout.width() - chartWidth) / 2, layout.y, chartWidth, chartHeight));
    layout.y += chartHeight;
    if (motions.match) {
        // The first record's histories before and after its matching, below.
        layout.y += layout.lineHeight(fonts.body);
        if (layout.bottom() - layout.y < chartHeight)
            layout.newPage();
        layout.histories(
            QRectF((layout.width() - chartWidth) / 2, layout.y, chartWidth, chartHeight));
        layout.y += chartHeight;
    }
}

std::vector<Page> layOut(const QPaintDevice& device, QSizeF area, const Fonts& fonts,
                         const ReportSheet& sheet, const MotionsRun* motions) {
    Layout layout(device, area, fonts);
    layout.setPageHead(fromUtf8(sheet.pageHead));
    layout.text(0, 0, fromUtf8(sheet.title), fonts.title);
    layout.y = layout.lineHeight(fonts.title) * 1.1;
    if (!sheet.notice.empty()) {
        layout.text(0, layout.y,
                    layout.elided(fonts.notice, fromUtf8(sheet.notice), layout.width()),
                    fonts.notice, kNoticeInk);
        layout.y += layout.lineHeight(fonts.notice);
    }
    layout.y += layout.lineHeight(fonts.body) * 0.4;
    layout.rule(0, layout.y, layout.width(), layout.y);
    layout.y += layout.lineHeight(fonts.body) * 0.6;
    if (sheet.withProject)
        layProjectHead(layout, fonts, sheet);

    // One class: the site on the left, the class's values on the right. All classes: the site
    // and its hazard side by side, each class on a page of its own below the chart's.
    const bool oneClass = sheet.classes.size() == 1;
    std::vector<const SheetBlock*> left;
    std::vector<const SheetBlock*> right;
    for (const SheetBlock& block : sheet.site)
        (oneClass || left.empty() ? left : right).push_back(&block);
    if (oneClass)
        for (const SheetBlock& block : sheet.classes.front().blocks)
            right.push_back(&block);
    const qreal columnsTop = layout.y;
    layout.y = layColumns(layout, fonts, left, right, layout.y);
    if (sheet.hasSite)
        laySiteMap(layout, fonts, sheet, left, right, columnsTop);

    qreal chartWidth = layout.width() * kChartShare;
    qreal chartHeight = chartWidth * kDefaultChartSize.height() / kDefaultChartSize.width();
    // The chart and the line below it on one page: where the project head leaves too little room,
    // the chart is drawn smaller, down to kChartLeast of its size, or goes to the next page.
    const qreal below = 2 * layout.lineHeight(fonts.source);
    const qreal fit = std::min(1.0, (layout.bottom() - layout.y - below) / chartHeight);
    if (fit < kChartLeast)
        layout.newPage();
    const qreal scale = fit < kChartLeast ? 1.0 : fit;
    chartWidth *= scale;
    chartHeight *= scale;
    layout.chart(QRectF((layout.width() - chartWidth) / 2, layout.y, chartWidth, chartHeight));
    layout.y += chartHeight + layout.lineHeight(fonts.body) * 0.2;
    layout.text(
        0, layout.y,
        layout.elided(fonts.source,
                      fromUtf8(sheet.damping + " " + reportWords(sheet.language).sourceHeading +
                               ": " + sheet.curveSource + "."),
                      layout.width()),
        fonts.source, kSourceInk);
    layout.y += layout.lineHeight(fonts.source) + layout.lineHeight(fonts.body) * 0.6;

    for (const SheetClass& sheetClass : sheet.classes) {
        if (!oneClass) {
            layout.newPage();
            std::vector<const SheetBlock*> blocks[2];
            for (std::size_t i = 0; i < sheetClass.blocks.size(); ++i)
                blocks[i % 2].push_back(&sheetClass.blocks[i]);
            layout.y = layColumns(layout, fonts, blocks[0], blocks[1], layout.y);
        }
        layPoints(layout, fonts, sheet, sheetClass);
    }
    layLines(layout, fonts, sheet.soilHeading, sheet.soil);
    if (sheet.forces)
        layForces(layout, fonts, *sheet.forces);
    if (motions)
        layMotions(layout, fonts, *motions, sheet.language);
    return layout.pages();
}

void paintText(QPainter& painter, const PlacedText& placed) {
    painter.setFont(*placed.font);
    painter.setPen(placed.color);
    const QFontMetricsF metrics(*placed.font, painter.device());
    const qreal x =
        placed.alignRight ? placed.at.x() - metrics.horizontalAdvance(placed.text) : placed.at.x();
    painter.drawText(QPointF(x, placed.at.y() + metrics.ascent()), placed.text);
}

} // namespace

QByteArray reportPdf(const SiteRequest& request, const RunResult& run, const QDate& date,
                     ChartCurves curves) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kDrawingDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                  QPageLayout::Millimeter));
    const QString program = programNameAndVersion();
    const ReportSheet sheet = buildReportSheet(request, run);
    pdf.setCreator(program);
    pdf.setTitle(fromUtf8(sheet.title));

    const Fonts fonts;
    const QSizeF area(pdf.width(), pdf.height());
    const MotionsRun* motions = run.motions && run.motions->ok() ? &*run.motions : nullptr;
    const std::vector<Page> pages = layOut(pdf, area, fonts, sheet, motions);

    // The report's chart names only the classes it draws, in the report's language.
    SiteRequest charted = request;
    charted.print.reportChart = true;
    QPainter painter(&pdf);
    const QString footer = program + QStringLiteral(", ") + date.toString(Qt::ISODate);
    const qreal footerY = area.height() - QFontMetricsF(fonts.footer, &pdf).height();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            pdf.newPage();
        const Page& page = pages[i];
        painter.setPen(QPen(kRuleGrey, 0.75));
        for (const QLineF& rule : page.rules)
            painter.drawLine(rule);
        if (page.chart)
            drawChartInto(painter, *page.chart, kDefaultChartSize, charted, &run, curves);
        for (const QRectF& box : page.boxes) {
            painter.setPen(QPen(kInk, 0.75));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
        }
        for (const auto& [place, direction] : page.forceDiagrams) {
            painter.save();
            painter.translate(place.topLeft());
            {
                // The canvas draws what it has gathered as it ends: before the painter is moved
                // back.
                CanvasState state;
                QtCanvas canvas(painter, state);
                drawForceDiagram(canvas, static_cast<int>(place.width()),
                                 static_cast<int>(place.height()), direction->diagram,
                                 direction->direction, sheet.language);
            }
            painter.restore();
        }
        if (page.motionsChart && motions)
            drawMotionsChartInto(painter, *page.motionsChart, kDefaultChartSize, *motions,
                                 sheet.language);
        if (page.histories && motions)
            drawMatchHistoriesInto(painter, *page.histories, kDefaultChartSize, *motions,
                                   sheet.language);
        if (page.map)
            drawSiteMap(painter, *page.map, sheet.lon, sheet.lat,
                        sheet.language == ReportLanguage::English);
        for (const PlacedText& text : page.texts)
            paintText(painter, text);
        painter.setPen(QPen(kRuleGrey, 0.75));
        painter.drawLine(QLineF(0, footerY - 4, area.width(), footerY - 4));
        paintText(painter, {QPointF(0, footerY), footer, &fonts.footer, kInk, false});
        paintText(painter,
                  {QPointF(area.width(), footerY),
                   QString::number(i + 1) + QStringLiteral(" / ") + QString::number(pages.size()),
                   &fonts.footer, kInk, true});
    }
    painter.end();
    return bytes;
}

} // namespace kev
