/*
 * Keeps one language state for the whole program and switches it by installing or removing Qt's
 * translator for English; Indonesian needs none, being the language of the source texts. Either
 * step makes Qt announce a LanguageChange, on which a window part has its WindowTexts set the
 * stored texts again.
 */
#include "app/WindowLanguage.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace kev {

namespace {

// The English translation, compiled into the program by qt_add_translations.
const QString kEnglishTranslation = QStringLiteral(":/i18n/kev2021_en.qm");

struct LanguageState {
    Language language = Language::Indonesian;
    std::unique_ptr<QTranslator> english;
};

LanguageState& state() {
    static LanguageState shared;
    return shared;
}

} // namespace

Language windowLanguage() {
    return state().language;
}

bool setWindowLanguage(Language language) {
    LanguageState& current = state();
    if (language == current.language)
        return true;
    if (language == Language::English) {
        auto english = std::make_unique<QTranslator>();
        // Loaded before any state changes, so a failure leaves the old language whole.
        if (!english->load(kEnglishTranslation))
            return false;
        current.english = std::move(english);
        QCoreApplication::installTranslator(current.english.get());
    } else {
        // Qt does not own the translator, so it is taken out before it is destroyed.
        QCoreApplication::removeTranslator(current.english.get());
        current.english.reset();
    }
    // Qt posts the event to the windows, so they handle it after this line and windowLanguage()
    // already gives them the new language.
    current.language = language;
    return true;
}

std::optional<Language> languageOfCode(QStringView code) {
    if (code == u"id")
        return Language::Indonesian;
    if (code == u"en")
        return Language::English;
    return std::nullopt;
}

QString languageCode(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("id");
}

void WindowTexts::add(std::function<void(const QString&)> set, const char* source) {
    set(tr(source));
    // Only the pointer is kept: source must outlive this object, as a string literal does.
    entries_.push_back({std::move(set), source});
}

void WindowTexts::toolTip(QWidget* widget, const char* source) {
    add([widget](const QString& text) { widget->setToolTip(text); }, source);
}

QString WindowTexts::tr(const char* source) const {
    return context_.tr(source, nullptr, -1);
}

void WindowTexts::retranslate() {
    for (const Entry& entry : entries_)
        entry.set(tr(entry.source));
}

} // namespace kev
