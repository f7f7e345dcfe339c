// "Café 東京 — Gedung" typed into the window's place and project fields and carried into the job,
// the report on screen, the PDF, the spectrum file and the text report (8-bit, which refuses a
// character it cannot hold and names it); and kevcalc's chart and PDF with the same place.
// Runs offscreen; the web map's engine is left out.
#include "FileReading.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "app/ProjectDialog.h"
#include "app/TForm1.h"
#include "data/GridLoader.h"
#include "data/PlaceTable.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace kev;

namespace {

const char* const kMixed = "Caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xE2\x80\x94 Gedung";

using FixtureData = test::WindowData;

// Types `text` into `widget` a key at a time, as a keyboard that gives its characters does
// (QTest::keyClicks knows ASCII only).
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

QString path(const test::TempDir& dir, const char* name) {
    return QString::fromStdString((dir / name).string());
}

QByteArray fileBytes(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString pdfText(const QString& pdf) {
    QString failure;
    const QString text = QString::fromUtf8(
        test::toolOutput(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &failure));
    [&] { QVERIFY2(failure.isEmpty(), qPrintable(failure)); }();
    return text;
}

} // namespace

class Utf8WindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FixtureData> data;
    std::unique_ptr<test::ScriptedPrompts> prompts;
    std::unique_ptr<TForm1> form;

    // The site of the fixture, class SD, the place typed key by key.
    void typeAndRun(const QString& place) {
        form->show();
        form->EdBujur->setText("106.8167");
        form->EdLintang->setText("-6.1750");
        form->CBKelasSitus->setCurrentIndex(4);
        form->CBLokasi->setEditText(QString());
        typeText(form->CBLokasi->lineEdit(), place);
        QCOMPARE(form->CBLokasi->currentText(), place);
        form->btnHitungClick();
        QVERIFY(prompts->messages.isEmpty());
    }

private slots:
    void init() {
        data = std::make_unique<FixtureData>();
        prompts = std::make_unique<test::ScriptedPrompts>();
        form = std::make_unique<TForm1>(data->config, *prompts);
        QCOMPARE(form->FormCreate(), 0);
    }
    void cleanup() {
        form.reset();
        prompts.reset();
        data.reset();
    }

    void theProjectDialogGivesWhatWasTyped() {
        ProjectDialog dialog;
        dialog.show();
        typeText(dialog.lines[0], QString::fromUtf8(kMixed));
        QCOMPARE(dialog.project().name, std::string(kMixed));
        dialog.setProject(dialog.project());
        QCOMPARE(dialog.lines[0]->text(), QString::fromUtf8(kMixed));
    }

    void theTypedTextReachesTheJobTheReportThePdfAndTheSpectrumFile() {
        const QString mixed = QString::fromUtf8(kMixed);
        ProjectBlock project;
        project.name = kMixed;
        prompts->projectAnswer = project;
        form->ProjectData1->trigger();
        typeAndRun(mixed);
        QVERIFY(form->Memo1->toPlainText().contains(mixed));

        prompts->answers << path(data->dir, "cafe.kevjob");
        form->SaveProject1->trigger();
        const QByteArray job = fileBytes(path(data->dir, "cafe.kevjob"));
        QVERIFY2(job.contains(QByteArray("\"place\": \"") + kMixed + "\""), job.constData());
        QVERIFY2(job.contains(QByteArray("\"name\": \"") + kMixed + "\""), job.constData());

        prompts->answers << path(data->dir, "cafe.pdf");
        form->SavePdf1Click();
        const QString text = pdfText(path(data->dir, "cafe.pdf"));
        QVERIFY2(text.contains(QString::fromUtf8("Caf\xC3\xA9")), qPrintable(text));
        QVERIFY2(text.contains(QString::fromUtf8("\xE2\x80\x94 Gedung")), qPrintable(text));

        prompts->answers << path(data->dir, "cafe-spectrum.txt");
        form->SaveSpectrum1Click();
        const QByteArray spectrum = fileBytes(path(data->dir, "cafe-spectrum.txt"));
        QVERIFY2(spectrum.contains(QByteArray("(") + kMixed + ")\r\n"), spectrum.constData());
        QVERIFY(prompts->messages.isEmpty());
    }

    // The text report stays 8-bit: "é" is one byte 0xE9 as it always was, and a report holding
    // "東" is not written, with a message naming it, in place of a '?'.
    void theTextReportIsLatin1AndRefusesWhatLatin1Lacks() {
        typeAndRun(QString::fromUtf8("Caf\xC3\xA9 Gedung"));
        const QString cafe = path(data->dir, "cafe.txt");
        prompts->answers << cafe << QString(); // no picture
        form->btnSaveClick();
        QVERIFY(prompts->messages.isEmpty());
        const QByteArray bytes = fileBytes(cafe);
        QVERIFY(bytes.contains("Caf\xE9 Gedung\r\n"));
        QVERIFY(!bytes.contains("Caf\xC3\xA9"));

        typeAndRun(QString::fromUtf8(kMixed));
        const QString mixed = path(data->dir, "mixed.txt");
        prompts->answers << mixed << QString();
        form->btnSaveClick();
        QCOMPARE(prompts->messages.size(), 1);
        const QString message = prompts->messages[0];
        QVERIFY2(message.contains(QString::fromUtf8("'\xE6\x9D\xB1' (U+6771)")),
                 qPrintable(message));
        QVERIFY(message.contains("mixed.txt"));
        QVERIFY(!QFile::exists(mixed));
    }

    void kevcalcsChartAndPdfHoldThePlace() {
        const QString svg = path(data->dir, "chart.svg");
        const QString pdf = path(data->dir, "report.pdf");
        QProcess kevcalc;
        kevcalc.start(KEV_KEVCALC, {"--lon", "106.8167", "--lat", "-6.1750", "--class", "SD",
                                    "--data", KEV_PROGRAM_DIR, "--place", QString::fromUtf8(kMixed),
                                    "--chart", svg, "--pdf", pdf});
        QVERIFY(kevcalc.waitForFinished(60000));
        QVERIFY2(kevcalc.exitCode() == 0, kevcalc.readAllStandardError().constData());
        const QByteArray drawing = fileBytes(svg);
        QVERIFY2(drawing.contains(QByteArray(": ") + kMixed + " (Long: 106.8167"),
                 drawing.left(600).constData());
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QString::fromUtf8("Caf\xC3\xA9")), qPrintable(text));
        QVERIFY2(text.contains(QString::fromUtf8("\xE2\x80\x94 Gedung")), qPrintable(text));
    }
};

QTEST_MAIN(Utf8WindowTest)
#include "Utf8WindowTest.moc"
