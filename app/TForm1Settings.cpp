// The window's language (the menu, and the retranslation of the window's own texts), its short
// help, and what it keeps in KEV2021.conf from one start to the next.
#include "app/TForm1.h"

#include "app/InformationSheets.h"
#include "app/Prompts.h"
#include "app/SitePanel.h"
#include "app/WindowLanguage.h"
#include "render/Utf8Text.h"
#include "seismic/SiteClass.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

namespace kev {

namespace {

// What the window keeps in KEV2021.conf between starts: where it stood, the sheet shown, the site
// and the choices of the run, and the PDF report's language once chosen. Never the data.
constexpr const char* kGeometrySetting = "window/geometry";
constexpr const char* kSheetSetting = "window/sheet";
constexpr const char* kLonSetting = "site/longitude";
constexpr const char* kLatSetting = "site/latitude";
constexpr const char* kPlaceSetting = "site/place";
constexpr const char* kClassSetting = "site/class";
constexpr const char* kTmaxSetting = "site/tmax";
constexpr const char* kRiskSetting = "site/risk";
// Present only after an explicit choice; while it is absent the report's language follows the
// window's.
constexpr const char* kReportLanguageSetting = "report/language";

QString setting(const char* key) {
    return QString::fromLatin1(key);
}

} // namespace

// Each entry is applied only if it was stored, so a first start keeps the window as it was built.
void TForm1::restoreWindow() {
    if (!config_.keepsSettings)
        return;
    const QSettings settings;
    if (settings.contains(setting(kGeometrySetting)))
        restoreGeometry(settings.value(setting(kGeometrySetting)).toByteArray());
    if (settings.contains(setting(kSheetSetting)))
        showSheet(settings.value(setting(kSheetSetting)).toString());
    // A missing key reads as an empty string, for which languageOfCode gives nullopt; the choice
    // then stays open and retranslate keeps deciding it.
    if (const auto language =
            languageOfCode(settings.value(setting(kReportLanguageSetting)).toString())) {
        // Blocked so that setChecked does not reach the box's handlers as if the user had ticked
        // it.
        const QSignalBlocker quiet(ReportEnglish1);
        ReportEnglish1->setChecked(*language == Language::English);
        reportLanguageChosen_ = true;
    }
}

// FormCreate calls this after loadData, so the stored site goes over the boxes as the loading left
// them.
void TForm1::restoreSite() {
    if (!config_.keepsSettings)
        return;
    const QSettings settings;
    // The longitude stands for the whole site: saveSettings writes the site's keys together, so
    // without it none of them is read.
    if (!settings.contains(setting(kLonSetting)))
        return;
    SitePanel1->showPoint(toUtf8(settings.value(setting(kLonSetting)).toString()),
                          toUtf8(settings.value(setting(kLatSetting)).toString()));
    // Set as text, not as a list index, so a typed name that is in no list comes back too.
    CBLokasi->setEditText(settings.value(setting(kPlaceSetting)).toString());
    // A missing class reads as SE. The index is checked against the box's own entries: with 6 of
    // them, 5 is taken, while 6 or -1 leaves the box as it is.
    const int Kelas = settings.value(setting(kClassSetting), kClassSE).toInt();
    if (Kelas >= 0 && Kelas < CBKelasSitus->count())
        CBKelasSitus->setCurrentIndex(Kelas);
    // The box's present text is the default, so a missing entry changes nothing.
    edTmax->setText(settings.value(setting(kTmaxSetting), edTmax->text()).toString());
    const int risk = settings.value(setting(kRiskSetting), 0).toInt();
    if (risk >= 0 && risk < CBKategoriRisiko->count())
        CBKategoriRisiko->setCurrentIndex(risk);
}

// The boxes are stored as typed text, not as numbers, so an unfinished entry returns just as it
// was left.
void TForm1::saveSettings() const {
    if (!config_.keepsSettings)
        return;
    QSettings settings;
    settings.setValue(setting(kGeometrySetting), saveGeometry());
    settings.setValue(setting(kSheetSetting), shownSheet());
    settings.setValue(setting(kLonSetting), EdBujur->text());
    settings.setValue(setting(kLatSetting), EdLintang->text());
    settings.setValue(setting(kPlaceSetting), CBLokasi->currentText());
    settings.setValue(setting(kClassSetting), CBKelasSitus->currentIndex());
    settings.setValue(setting(kTmaxSetting), edTmax->text());
    settings.setValue(setting(kRiskSetting), CBKategoriRisiko->currentIndex());
    // The key is removed while no choice was made; a leftover one would make restoreWindow set
    // reportLanguageChosen_ at the next start.
    if (reportLanguageChosen_)
        settings.setValue(
            setting(kReportLanguageSetting),
            languageCode(ReportEnglish1->isChecked() ? Language::English : Language::Indonesian));
    else
        settings.remove(setting(kReportLanguageSetting));
}

// The whole help is one source text for tr(). Qt finds a translation by its exact source, so after
// any change here the English entry must be updated too, or the help shows in Indonesian.
void TForm1::showHelp() {
    prompts_.message(
        this,
        tr("KEV2021: spektrum respons desain SNI 1726:2019 untuk sebuah situs di Indonesia.\n\n"
           "Situs: pilih tempat di \"Lokasi\" (ketik huruf pertamanya), ketik bujur dan lintang, "
           "atau klik peta pada lembar \"Lokasi\" (klik ganda juga menghitung). \"Manual\" "
           "memakai PGA, Ss, S1 dan TL yang diketik.\n"
           "Kelas situs: pilih di daftar, atau hitung dari log tanah pada lembar \"Klasifikasi "
           "Situs\" dan tekan \"Gunakan kelas ini\".\n"
           "\"Hitung !\" (Enter di kotak isian) menampilkan grafik; \"Laporan Teks\" memuat "
           "laporannya.\n"
           "Simpan: \"Simpan grafik dan teks\", dan panah di ujungnya: PDF, spektrum untuk "
           "program analisis, proyek (Ctrl+S, Ctrl+O), data proyek, bahasa.\n\n"
           "Papan ketik: Tab berpindah antarkotak; Alt dengan huruf bergaris bawah memilih "
           "kotak atau tombolnya; Ctrl+PgDn dan Ctrl+PgUp berpindah lembar; panah atas dan bawah "
           "di Tmax "
           "mengubahnya; F1 menampilkan bantuan ini.\n\n"
           "Grid yang dibawa program adalah grid demonstrasi, bukan peta hazard nasional: "
           "hasilnya bukan untuk desain."));
}

// Needs btnSaveMore to exist already, since the language menu is hung on it at the end.
// PageControl1 is used only when a shortcut fires.
void TForm1::createWindowActions() {
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &TForm1::showHelp);
    // The next and the previous sheet, wherever the focus is.
    for (const auto& [keys, step] :
         {std::pair{Qt::CTRL | Qt::Key_PageDown, 1}, std::pair{Qt::CTRL | Qt::Key_PageUp, -1}}) {
        auto* turn = new QShortcut(QKeySequence(keys), this);
        // The init capture is needed because step is a structured binding, which C++17 does not
        // let a lambda capture by name.
        connect(turn, &QShortcut::activated, this, [this, step = step] {
            const int count = PageControl1->count();
            // Adding count keeps the left side of % from going negative. With 5 sheets, back from
            // 0 gives (0 - 1 + 5) % 5 = 4, and on from 4 gives (4 + 1 + 5) % 5 = 0.
            PageControl1->setCurrentIndex((PageControl1->currentIndex() + step + count) % count);
        });
    }
    // The language, in the save menu after the job's entries.
    LanguageMenu1 = new QMenu(this);
    LanguageMenu1->setObjectName(QStringLiteral("LanguageMenu1"));
    // A menu has setTitle and no setText, so it cannot go through texts_.text as the actions below
    // do.
    texts_.add([this](const QString& title) { LanguageMenu1->setTitle(title); },
               QT_TR_NOOP("Bahasa"));
    // An action group is exclusive by default: checking one language unchecks the other.
    auto* choices = new QActionGroup(this);
    const auto choice = [this, choices](const char* name, const char* caption, Language language) {
        QAction* made = LanguageMenu1->addAction(QString());
        made->setObjectName(QString::fromLatin1(name));
        texts_.text(made, caption);
        made->setCheckable(true);
        made->setChecked(windowLanguage() == language);
        choices->addAction(made);
        // Connected to triggered, which setChecked does not emit, so retranslate can move the
        // check mark without coming back to chooseLanguage.
        connect(made, &QAction::triggered, this, [this, language] { chooseLanguage(language); });
        return made;
    };
    LanguageIndonesian1 =
        choice("LanguageIndonesian1", QT_TR_NOOP("Bahasa Indonesia"), Language::Indonesian);
    LanguageEnglish1 = choice("LanguageEnglish1", QT_TR_NOOP("English"), Language::English);
    btnSaveMore->addAction(LanguageMenu1->menuAction());
}

// The texts are not touched here: a successful switch reaches them as a LanguageChange event,
// through changeEvent and retranslate.
void TForm1::chooseLanguage(Language language) {
    if (!setWindowLanguage(language)) {
        prompts_.message(this, tr("Terjemahan jendela tidak dapat dimuat."));
        return;
    }
    // Stored at once, apart from saveSettings, and only after the switch has succeeded, so a
    // language that could not be loaded is never kept.
    if (config_.keepsSettings)
        QSettings().setValue(QString::fromLatin1(kLanguageSetting), languageCode(language));
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // The base class gets every change event, the language's included.
    QWidget::changeEvent(event);
}

// Uses the two language actions without a check, so createWindowActions must have run before the
// first LanguageChange arrives.
void TForm1::retranslate() {
    texts_.retranslate();
    retranslateSheets(PageControl1);
    const bool english = windowLanguage() == Language::English;
    LanguageIndonesian1->setChecked(!english);
    LanguageEnglish1->setChecked(english);
    // Until the user chooses a report language, the box follows the window's; blocking its signals
    // keeps this from counting as a choice.
    if (!reportLanguageChosen_) {
        const QSignalBlocker quiet(ReportEnglish1);
        ReportEnglish1->setChecked(english);
    }
    // The chart's words too.
    FormResize();
}

} // namespace kev
