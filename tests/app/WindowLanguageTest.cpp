// The window in Indonesian and in English: every text it shows is a text of its translation file
// in the language shown, the file has no unfinished entry, a change of language retranslates
// every sheet at once and is remembered, and the saves, messages and dialogs follow it. Runs
// offscreen; the web map's engine is left out.
#include "app/WindowLanguage.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "app/ChartImage.h"
#include "app/OfflineMapData.h"
#include "app/ProjectDialog.h"
#include "app/Prompts.h"
#include "app/SoilSheet.h"
#include "app/TForm1.h"
#include "results/ReportSources.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <memory>

using namespace kev;

namespace {

// The entries of the translation file: each source with its translation and its state.
struct TsEntry {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete", or empty for a finished entry
};

QList<TsEntry> readTsFile(const QString& path) {
    QList<TsEntry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    TsEntry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            entry = {context, xml.readElementText(), {}, {}};
        else if (xml.name() == u"translation") {
            entry.type = xml.attributes().value(QStringLiteral("type")).toString();
            entry.translation = xml.readElementText();
            entries << entry;
        }
    }
    return entries;
}

// A text with %1, %2... matches with anything in their place.
QRegularExpression textPattern(const QString& text) {
    QString pattern = QRegularExpression::escape(text);
    pattern.replace(QRegularExpression(QStringLiteral("%\\d")), QStringLiteral(".*"));
    return QRegularExpression(QStringLiteral("\\A") + pattern + QStringLiteral("\\z"),
                              QRegularExpression::DotMatchesEverythingOption);
}

bool isOneOf(const QString& text, const QStringList& texts) {
    if (texts.contains(text))
        return true;
    for (const QString& known : texts)
        if (known.contains(u'%') && textPattern(known).match(text).hasMatch())
            return true;
    return false;
}

// A text the window shows, and where.
struct ShownText {
    QString text;
    QString where;
};

// Every text `root` and its children show: labels, buttons, group titles, tab captions, table
// headings, placeholders, tooltips, menus and their entries. Left out: what the user typed or the
// program computed (boxes, lists, the report), and the grid's notice, which is the core's.
QList<ShownText> shownTexts(QWidget* root) {
    QList<ShownText> shown;
    const auto add = [&shown](const QString& text, const QObject* owner, const char* what) {
        if (!text.trimmed().isEmpty())
            shown << ShownText{text, owner->objectName() + u'/' +
                                         QString::fromLatin1(owner->metaObject()->className()) +
                                         u' ' + QString::fromLatin1(what)};
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (widget->objectName() == u"Label15")
            continue;
        add(widget->toolTip(), widget, "tooltip");
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label->text(), widget, "text");
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text(), widget, "text");
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(group->title(), widget, "title");
        if (auto* box = qobject_cast<QLineEdit*>(widget))
            add(box->placeholderText(), widget, "placeholder");
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i), tabs->widget(i), "tab");
        if (auto* table = qobject_cast<QTableWidget*>(widget))
            for (int i = 0; i < table->columnCount(); ++i)
                if (const QTableWidgetItem* heading = table->horizontalHeaderItem(i))
                    add(heading->text(), widget, "heading");
        if (auto* menu = qobject_cast<QMenu*>(widget))
            add(menu->title(), widget, "menu");
        for (const QAction* action : widget->actions())
            add(action->text(), action, "action");
    }
    return shown;
}

} // namespace

class WindowLanguageTest : public QObject {
    Q_OBJECT

private:
    test::TempDir settings;
    QList<TsEntry> entries;
    QStringList sources;
    QStringList translations;
    std::unique_ptr<test::WindowData> data;
    std::unique_ptr<test::ScriptedPrompts> prompts;
    std::unique_ptr<TForm1> form;

    void open() {
        prompts = std::make_unique<test::ScriptedPrompts>();
        form = std::make_unique<TForm1>(data->config, *prompts);
        QCOMPARE(form->FormCreate(), 0);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_COMPARE(prompts->messages.size(), 1);
    }
    // The window's language, with every sheet retranslated.
    void speak(Language language) {
        QVERIFY(setWindowLanguage(language));
        QCoreApplication::processEvents();
        QCOMPARE(windowLanguage(), language);
    }
    // Every text of `root` is one of the language's texts in the translation file, or one of
    // `coreWords`, the core's words in that language.
    void everyTextIsTranslated(QWidget* root, Language language,
                               const QStringList& coreWords = {}) {
        QStringList known = language == Language::English ? translations : sources;
        known += coreWords;
        QStringList strays;
        for (const ShownText& shown : shownTexts(root))
            if (!isOneOf(shown.text, known))
                strays << shown.where + QStringLiteral(": ") + shown.text;
        QVERIFY2(strays.isEmpty(), qPrintable(strays.join(u'\n')));
    }

private slots:
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("kev2021-test"));
        QCoreApplication::setApplicationName(QStringLiteral("WindowLanguageTest"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(settings.path().string()));
        entries = readTsFile(QStringLiteral(KEV_TRANSLATION_FILE));
        QVERIFY(entries.size() > 100);
        for (const TsEntry& entry : entries) {
            sources << entry.source;
            translations << entry.translation;
        }
    }
    void init() { data = std::make_unique<test::WindowData>(); }
    void cleanup() {
        form.reset();
        prompts.reset();
        data.reset();
        setWindowLanguage(Language::Indonesian);
        QCoreApplication::processEvents();
    }

    // Every entry of the translation file is translated and still in use.
    void theTranslationIsFinished() {
        QStringList unfinished;
        for (const TsEntry& entry : entries)
            if (!entry.type.isEmpty() || entry.translation.isEmpty())
                unfinished << entry.context + QStringLiteral(": ") + entry.source +
                                  QStringLiteral(" (") + entry.type + u')';
        QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(u'\n')));
    }

    void everySheetSpeaksTheLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("hitung");
        QTest::addColumn<QString>("stale");
        QTest::newRow("Indonesian") << Language::Indonesian << "&Hitung !"
                                    << "Tidak ada yang";
        QTest::newRow("English") << Language::English << "&Calculate !"
                                 << "Nothing is saved";
    }
    // Each sheet shown in turn, a run and a refused save: every text in the language, the
    // messages too; the project dialog's fields are the PDF report's, in it.
    void everySheetSpeaksTheLanguage() {
        QFETCH(Language, language);
        QFETCH(QString, hitung);
        QFETCH(QString, stale);
        open();
        speak(language);
        QCOMPARE(form->btnHitung->text(), hitung);
        for (int i = 0; i < form->PageControl1->count(); ++i) {
            form->PageControl1->setCurrentIndex(i);
            QCoreApplication::processEvents();
            QVERIFY(form->PageControl1->currentWidget()->isVisible());
        }
        form->CBKelasSitus->setCurrentIndex(4);
        form->btnHitungPress();
        QVERIFY(form->state().shownRun());
        QCOMPARE(form->shownSheet(), QString("TabSpektra"));
        QCOMPARE(form->edPGAm->placeholderText(), QString());
        form->CBKelasSitus->setCurrentIndex(0);
        form->btnHitungPress();
        everyTextIsTranslated(form.get(), language);

        // The chart, drawn anew as a drawing, in the window's language.
        const QString drawing = QString::fromStdString((data->dir / "chart.svg").string());
        prompts->answers = {QString(), drawing};
        form->btnSaveClick();
        QFile svg(drawing);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QString drawn = QString::fromUtf8(svg.readAll());
        QCOMPARE(drawn.contains("Spectral Acceleration (g)"), language == Language::English);
        QCOMPARE(drawn.contains("Spektral Percepatan (g)"), language == Language::Indonesian);

        form->EdBujur->setText("107");
        form->SavePdf1Click();
        QVERIFY2(prompts->messages.last().startsWith(stale), qPrintable(prompts->messages.last()));
        QCOMPARE(form->ReportEnglish1->isChecked(), language == Language::English);

        // The project's fields are named as the PDF report names them, from the core's table.
        QStringList fieldNames;
        for (const ProjectFieldLabel& field : projectFieldLabels())
            fieldNames << QString::fromLatin1(language == Language::English ? field.english
                                                                            : field.indonesian);
        ProjectDialog dialog(form.get());
        everyTextIsTranslated(&dialog, language, fieldNames);
        const auto* firstLabel = dialog.findChild<QLabel*>();
        QVERIFY(firstLabel);
        QCOMPARE(firstLabel->text(),
                 QString(language == Language::English ? "Project" : "Nama proyek"));
    }

    // The language chosen in the window takes effect at once on every sheet, the panel and the
    // menus, the class list in it, and is kept for the next start; back again the same.
    void theMenuChangesTheLanguageAtOnce() {
        QSettings().remove(QString::fromLatin1(kLanguageSetting));
        data->config.keepsSettings = true;
        open();
        // Every sheet shown once, so that each is made before the change and retranslates.
        for (int i = 0; i < form->PageControl1->count(); ++i)
            form->PageControl1->setCurrentIndex(i);
        form->showSheet(u"TabSpektra");
        form->CBKelasSitus->setCurrentIndex(4);
        form->btnHitungClick();
        const QString soilTab = form->PageControl1->tabText(
            form->PageControl1->indexOf(form->findChild<QWidget*>("TabSoil")));
        QCOMPARE(soilTab, QString("Klasifikasi Situs"));
        QVERIFY(form->LanguageIndonesian1->isChecked());

        form->LanguageEnglish1->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(windowLanguage(), Language::English);
        QCOMPARE(QSettings().value(QString::fromLatin1(kLanguageSetting)).toString(),
                 QString("en"));
        QVERIFY(form->LanguageEnglish1->isChecked());
        QCOMPARE(form->PageControl1->tabText(
                     form->PageControl1->indexOf(form->findChild<QWidget*>("TabSoil"))),
                 QString("Site Classification"));
        QCOMPARE(form->soilSheet()->btnSoilUse->text(), QString("&Use this class"));
        QCOMPARE(form->CBKelasSitus->currentIndex(), 4);
        QCOMPARE(form->CBKelasSitus->currentText(), QString("SD - Stiff Soil"));
        QCOMPARE(form->ImgRsg->SavePdf1->text(), QString("Save PDF\u2026"));
        // The PDF follows the window until it is chosen.
        QVERIFY(form->ReportEnglish1->isChecked());
        QVERIFY(!form->jobModified());
        everyTextIsTranslated(form.get(), Language::English);
        // The results stay those of the input: the saves take them.
        QVERIFY(form->state().showsResultsOf(form->SitePanel1->request()));

        form->ReportEnglish1->trigger(); // chosen: Indonesian, whatever the window speaks
        form->LanguageIndonesian1->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(QSettings().value(QString::fromLatin1(kLanguageSetting)).toString(),
                 QString("id"));
        QCOMPARE(form->btnHitung->text(), QString("&Hitung !"));
        QCOMPARE(form->CBKelasSitus->currentText(), QString("SD - Tanah Sedang"));
        QVERIFY(!form->ReportEnglish1->isChecked());
        form->LanguageEnglish1->trigger();
        QCoreApplication::processEvents();
        QVERIFY(!form->ReportEnglish1->isChecked());
        everyTextIsTranslated(form.get(), Language::English);
    }

    void theClosePromptSpeaksTheWindowsLanguage_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("Indonesian")
            << Language::Indonesian << QStringList{"&Simpan", "&Jangan simpan", "&Batal"};
        QTest::newRow("English") << Language::English
                                 << QStringList{"&Save", "&Don't Save", "&Cancel"};
    }
    // The real question about unsaved changes: its buttons in the window's language, and the one
    // clicked is the answer.
    void theClosePromptSpeaksTheWindowsLanguage() {
        QFETCH(Language, language);
        QFETCH(QStringList, buttons);
        speak(language);
        QStringList shown;
        QTimer::singleShot(0, [&shown, &buttons] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* button : box->buttons())
                shown << button->text();
            // The button that discards, or any button where none says so: the dialog ends.
            QAbstractButton* answer = box->buttons().value(0);
            for (QAbstractButton* button : box->buttons())
                if (button->text() == buttons[1])
                    answer = button;
            answer->click();
        });
        DialogPrompts dialogs;
        QCOMPARE(dialogs.unsavedChanges(nullptr, QStringLiteral("?")), UnsavedAnswer::Discard);
        shown.sort();
        buttons.sort();
        QCOMPARE(shown, buttons);
    }

    // The offline map's own texts, written with its data, are the window's language.
    void theMapPageTextsFollowTheWindow() {
        QVERIFY(offlineMapTexts().contains("\"search\":\"Cari tempat"));
        speak(Language::English);
        const QByteArray english = offlineMapTexts();
        QVERIFY2(english.contains("\"search\":\"Search places"), english.constData());
        QVERIFY(english.startsWith("window.kevMapTexts = {"));
    }

    // A soil log given to the program opens on its sheet; a job opens as the window saved it.
    void aFileGivenOpensInItsPlace() {
        open();
        test::writeFile(data->dir / "bor.csv", "bottom,vs,soil\n10,150,lempung\n30,160,pasir\n");
        form->openFile(QString::fromStdString((data->dir / "bor.csv").string()));
        QCOMPARE(form->shownSheet(), QString("TabSoil"));
        QVERIFY(form->soilSheet()->classified());
        // The log's own words.
        QCOMPARE(form->soilSheet()->SoilTable->item(0, 6)->text(), QString("lempung"));
        QCOMPARE(form->soilSheet()->SoilTable->item(1, 6)->text(), QString("pasir"));

        form->CBKelasSitus->setCurrentIndex(4);
        form->edTmax->setText("6");
        const QString job = QString::fromStdString((data->dir / "site.kevjob").string());
        prompts->answers = {job};
        form->SaveProject1Click();
        TForm1 again(data->config, *prompts);
        QCOMPARE(again.FormCreate(), 0);
        again.openFile(job);
        QCOMPARE(again.edTmax->text(), QString("6"));
        QCOMPARE(again.CBKelasSitus->currentIndex(), 4);
        QVERIFY(again.state().shownRun());
    }

    // KEV2021 --lang takes id or en; another value is refused before anything starts.
    void theLanguageOfOneStart() {
#ifndef KEV_WINDOW_PROGRAM
        QSKIP("KEV2021 is not built");
#else
        QProcess help;
        help.start(KEV_WINDOW_PROGRAM, {"--help"});
        QVERIFY(help.waitForFinished(30000));
        QVERIFY(QString::fromLocal8Bit(help.readAllStandardOutput()).contains("--lang <id|en>"));
        QProcess wrong;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        wrong.setProcessEnvironment(environment);
        wrong.start(KEV_WINDOW_PROGRAM, {"--lang", "fr", "--check"});
        QVERIFY(wrong.waitForFinished(30000));
        QCOMPARE(wrong.exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(wrong.readAllStandardError())
                    .contains("--lang is id or en, not 'fr'"));
#endif
    }
};

QTEST_MAIN(WindowLanguageTest)
#include "WindowLanguageTest.moc"
