// The window's sheets that show what comes with the program (the hazard maps, the formula, the
// credits and the resources) and the text report's sheet, with the tab bar they share.
#pragma once

#include <QFont>
#include <QString>

class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace kev {

// The window's face, Tahoma, at `points`.
QFont sansFont(int points);
// A text that comes with the window, 8-bit; empty when it is missing.
QString resourceText(const QString& path);

// Tabs with the narrow padding the window was laid out for, so that all titles fit the bar at the
// default size and none hides behind the scroll arrows.
void useCompactTabs(QTabWidget* tabs);
// The sheets' captions are written in Indonesian with QT_TRANSLATE_NOOP("kev::Sheets", ...) and
// follow the window's language (retranslateSheets).
// A sheet named `name` under the tab `caption`, filled by `content`.
QWidget* addSheet(QTabWidget* tabs, const char* name, const char* caption, QWidget* content);
// `sheet` added under the tab `caption`.
int addCaptionedTab(QTabWidget* tabs, QWidget* sheet, const char* caption);
// Every tab added with a caption above takes its caption's translation.
void retranslateSheets(QTabWidget* tabs);

// The six hazard maps, each a sheet of its own.
void addHazardMapSheets(QTabWidget* tabs);
// The text report's sheet ("TabResult"): Memo1, in Courier New, unwrapped.
QPlainTextEdit* addReportSheet(QTabWidget* tabs);

struct ReferenceSheets {
    QPlainTextEdit* Memo2 = nullptr; // the credits ("TabSheet1")
    QPlainTextEdit* Memo3 = nullptr; // the resources ("TabResource")
};
// The formula, the credits and the resources.
ReferenceSheets addReferenceSheets(QTabWidget* tabs);

} // namespace kev
