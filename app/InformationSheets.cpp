/*
 * Builds the tab pages that show pictures, read-only texts and the report's memo, and keeps their
 * captions in step with the language. Each page is wrapped by addSheet, which passes it to
 * addCaptionedTab; there the untranslated caption is stored as a property on the page and its
 * translation becomes the tab's title. retranslateSheets reads the stored source texts back, so
 * the new translator has to be installed before it is called. Tabs appear in the order of the
 * calls.
 */
#include "app/InformationSheets.h"

#include "app/LazyPicture.h"
#include "render/QtCanvas.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kev {

namespace {

// The sheet's property that keeps its caption's source text.
constexpr const char* kCaptionProperty = "kevCaption";

// The context must match the one in the QT_TRANSLATE_NOOP marks; with another context the lookup
// fails and the Indonesian source text comes back.
QString sheetCaption(const char* caption) {
    return QCoreApplication::translate("kev::Sheets", caption);
}

class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        // A base padding of 24 becomes 14, while 12 would leave 2 and is held at 8; other metrics
        // pass through unchanged.
        return metric == PM_TabBarTabHSpace ? std::max(value - kTabPaddingSaved, 8) : value;
    }

private:
    static constexpr int kTabPaddingSaved = 10;
};

// The style hint and the fixed pitch steer the choice of a substitute when Courier New is not
// installed, so that characters keep equal widths.
QFont memoFont(int points) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(points);
    return font;
}

void addPictureSheet(QTabWidget* tabs, const char* sheetName, const char* caption, const char* name,
                     const char* file) {
    auto* image = new LazyPicture(QStringLiteral(":/maps/") + QString::fromLatin1(file));
    image->setObjectName(QString::fromLatin1(name));
    addSheet(tabs, sheetName, caption, image);
}

QPlainTextEdit* addMemoSheet(QTabWidget* tabs, const char* sheetName, const char* caption,
                             const char* name, const QFont& font) {
    auto* text = new QPlainTextEdit;
    text->setObjectName(QString::fromLatin1(name));
    text->setFont(font);
    // What the program wrote: read, selected and copied, by mouse or keyboard, never edited.
    text->setReadOnly(true);
    // setReadOnly resets these flags to mouse selection alone, so keyboard selection has to be
    // added after it.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    addSheet(tabs, sheetName, caption, text);
    return text;
}

} // namespace

// Latin-1 turns each byte into one character, so decoding cannot fail; a file that does not open
// gives a null string.
QString resourceText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

QFont sansFont(int points) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    return font;
}

void useCompactTabs(QTabWidget* tabs) {
    auto* style = new CompactTabStyle;
    style->setParent(tabs->tabBar()); // lives as long as the bar
    tabs->tabBar()->setStyle(style);
}

// The layout makes the sheet the parent of the content, and the tab widget in turn takes over the
// sheet, so callers delete neither.
QWidget* addSheet(QTabWidget* tabs, const char* name, const char* caption, QWidget* content) {
    auto* sheet = new QWidget;
    sheet->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    addCaptionedTab(tabs, sheet, caption);
    return sheet;
}

// Returns the new tab's index. The caption's bytes are copied into the property, so the pointer is
// needed only during the call.
int addCaptionedTab(QTabWidget* tabs, QWidget* sheet, const char* caption) {
    sheet->setProperty(kCaptionProperty, QByteArray(caption));
    return tabs->addTab(sheet, sheetCaption(caption));
}

void retranslateSheets(QTabWidget* tabs) {
    for (int i = 0; i < tabs->count(); ++i) {
        // A tab added without the caption property yields an invalid value here and keeps its
        // title.
        const QVariant caption = tabs->widget(i)->property(kCaptionProperty);
        if (caption.isValid())
            tabs->setTabText(i, sheetCaption(caption.toByteArray().constData()));
        // The sheet's own labels given the same way.
        for (QLabel* label : tabs->widget(i)->findChildren<QLabel*>()) {
            const QVariant text = label->property(kCaptionProperty);
            if (text.isValid())
                label->setText(sheetCaption(text.toByteArray().constData()));
        }
    }
}

void addHazardMapSheets(QTabWidget* tabs) {
    addPictureSheet(tabs, "TabMCEG", QT_TRANSLATE_NOOP("kev::Sheets", "Peta PGA MCEg"), "Image1",
                    "peta-pga.png");
    addPictureSheet(tabs, "TabMCERSS", QT_TRANSLATE_NOOP("kev::Sheets", "Peta MCER Ss"), "Image2",
                    "peta-ss.png");
    addPictureSheet(tabs, "TabMCERS1", QT_TRANSLATE_NOOP("kev::Sheets", "Peta MCER S1"), "Image3",
                    "peta-s1.png");
    addPictureSheet(tabs, "TabCRS", QT_TRANSLATE_NOOP("kev::Sheets", "Peta CRS"), "Image4",
                    "peta-crs.png");
    addPictureSheet(tabs, "TabCR1", QT_TRANSLATE_NOOP("kev::Sheets", "Peta CR1"), "Image5",
                    "peta-cr1.png");
    addPictureSheet(tabs, "TabTL", QT_TRANSLATE_NOOP("kev::Sheets", "Peta TL"), "Image6",
                    "peta-tl.png");
}

QPlainTextEdit* addReportSheet(QTabWidget* tabs) {
    QPlainTextEdit* report = addMemoSheet(
        tabs, "TabResult", QT_TRANSLATE_NOOP("kev::Sheets", "Laporan Teks"), "Memo1", memoFont(12));
    report->setLineWrapMode(QPlainTextEdit::NoWrap);
    report->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return report;
}

ReferenceSheets addReferenceSheets(QTabWidget* tabs) {
    addPictureSheet(tabs, "TabFromula", QT_TRANSLATE_NOOP("kev::Sheets", "Rumus"), "Image8",
                    "formula.png");
    ReferenceSheets sheets;
    // QFontInfo names the family actually matched, not the one asked for, and arg puts it in place
    // of the lowest numbered marker in the credits.
    sheets.Memo2 = addMemoSheet(tabs, "TabSheet1", QT_TRANSLATE_NOOP("kev::Sheets", "Kredit"),
                                "Memo2", sansFont(10));
    // The face the chart is drawn in on this machine: Tahoma where it is, else its fallback.
    sheets.Memo2->setPlainText(resourceText(QStringLiteral(":/text/credits.txt"))
                                   .arg(QFontInfo(QtCanvas::font(8, false)).family()));
    sheets.Memo3 = addMemoSheet(tabs, "TabResource", QT_TRANSLATE_NOOP("kev::Sheets", "Sumber"),
                                "Memo3", sansFont(12));
    sheets.Memo3->setPlainText(resourceText(QStringLiteral(":/text/resources.txt")));
    // Behind the memo, which fills the sheet in front of it.
    auto* links = new QLabel(sheets.Memo3->parentWidget());
    links->setObjectName(QStringLiteral("Label9"));
    links->setGeometry(6, 12, 300, 15);
    const char* linksText = QT_TRANSLATE_NOOP(
        "kev::Sheets", "Sumber dan tautan unduhan yang berkaitan dengan gempa bumi");
    // retranslateSheets finds the label through this property, as it is a child of the sheet.
    links->setProperty(kCaptionProperty, QByteArray(linksText));
    links->setText(sheetCaption(linksText));
    // A child made later is stacked on top, so without this the label would cover part of the
    // memo.
    links->lower();
    return sheets;
}

} // namespace kev
