// The window's language: Indonesian, the language its texts are written in, or English, from the
// translation compiled into the program (app/translations/kev2021_en.ts). The window's own texts
// go through Qt's tr(); the core's words (the report, the refusals, the chart) come from the
// core's table of the matching Language.
#pragma once

#include "results/Words.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

class QMetaObject;
class QWidget;

namespace kev {

// The language the window speaks now; Indonesian until another is set.
Language windowLanguage();
// Makes `language` the window's: every widget is sent QEvent::LanguageChange and retranslates
// itself. False, with the language unchanged, where the translation cannot be loaded.
bool setWindowLanguage(Language language);
// "id" and "en", as KEV2021 --lang and the setting write them.
std::optional<Language> languageOfCode(QStringView code);
QString languageCode(Language language);

// The texts of a window part that follow its language: each is given as its Indonesian source
// text, in the translation context of the part's class, and set again by retranslate(), which the
// part calls on QEvent::LanguageChange. lupdate finds the texts where they are written with
// QT_TR_NOOP (in a member function of the part) or QT_TRANSLATE_NOOP("kev::Part", ...).
class WindowTexts {
public:
    explicit WindowTexts(const QMetaObject& context) : context_(context) {}
    // `set` takes the translation of `source` now and at every retranslate().
    void add(std::function<void(const QString&)> set, const char* source);
    // The text, the tooltip or the title of `widget`.
    template <typename Widget> void text(Widget* widget, const char* source) {
        add([widget](const QString& text) { widget->setText(text); }, source);
    }
    void toolTip(QWidget* widget, const char* source);
    // The translation of `source` in the part's context.
    QString tr(const char* source) const;
    void retranslate();

private:
    struct Entry {
        std::function<void(const QString&)> set;
        const char* source;
    };
    const QMetaObject& context_;
    std::vector<Entry> entries_;
};

} // namespace kev
