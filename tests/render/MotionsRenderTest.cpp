// The ground-motion records as the PDF report and the chart files draw them, read back: the
// report's section holds the suite's table and its rules, the chart its curves in their colours.
// Runs offscreen.

#include "FileReading.h"
#include "TestGrid.h"
#include "motions/SyntheticRecords.h"
#include "render/Fonts.h"
#include "render/MotionsCharts.h"
#include "render/ReportPdf.h"
#include "results/CalculationRun.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

using namespace kev;

namespace {

// A run of entered values of class SD with a generated suite of three pairs, over 0.2 to 2 s.
RunResult suiteRun(const test::TempDir& dir, SiteRequest& request) {
    // The request is both input and output. The tests read it again when they make the report, and
    // what the caller set before, such as the language, is kept. If the suite cannot be written
    // the result is an empty run, which the callers catch by checking that it has records.
    ExampleSuite example;
    example.pairs = 3;
    example.n = 1200;
    std::filesystem::path suite;
    std::string error;
    if (!writeExampleSuite(example, dir.path(), suite, error))
        return {};
    request.tmaxText = "6";
    request.classIndex = static_cast<int>(SiteClass::SD);
    request.entered = EnteredHazard{"0.8", "0.4", "8", ""};
    // The second text is the building's period in seconds. With 1 s the range for the records is
    // 0.2 × 1 = 0.2 s to 2 × 1 = 2 s.
    request.motions = MotionTexts{suite.string(), "1"};
    return runCalculation(HazardGrid{}, readSiteRequest(request));
}

} // namespace

class MotionsRenderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { loadBundledFonts(); }

    void reportHasTheSuitesSection() {
        const test::TempDir dir;
        SiteRequest request;
        // Set before the run because the headings looked for below are the English ones.
        request.print.language = ReportLanguage::English;
        const RunResult run = suiteRun(dir, request);
        QVERIFY(run.ok());
        QVERIFY(run.motions && run.motions->ok());
        const QString path = QString::fromStdString((dir / "report.pdf").string());
        {
            // The braces end the file's life here, which flushes and closes it before pdftotext
            // opens the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray pdf = reportPdf(request, run, QDate(2027, 1, 3));
            QCOMPARE(file.write(pdf), pdf.size());
        }
        QString failure;
        const QString text = QString::fromUtf8(
            test::toolOutput(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), path, QStringLiteral("-")}, &failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // If the heading is missing, indexOf gives -1 and mid returns the whole text. The next
        // check, that the section is shorter than the text, is therefore what shows that the
        // heading was found.
        const QString section = text.mid(text.indexOf(QStringLiteral("Ground-motion records")));
        QVERIFY2(section.size() < text.size(), qPrintable(text));
        // The rows come from the run's own table, so each record's name, scale factor and peak are
        // expected just as they are formatted there. Searching only from the heading on keeps an
        // equal number earlier in the report from standing in for a missing one.
        for (const MotionTableRow& row : motionTableRows(*run.motions)) {
            QVERIFY2(section.contains(QString::fromStdString(row.id)), qPrintable(section));
            QVERIFY2(section.contains(QString::fromStdString(row.factor)), qPrintable(section));
            QVERIFY2(section.contains(QString::fromStdString(row.pga)), qPrintable(section));
        }
        for (const char* clause : {"ASCE 7-16 16.2.1", "ASCE 7-16 16.2.2", "ASCE 7-16 16.2.3.1",
                                   "ASCE 7-16 16.2.3.2", "SNI 1726:2019 section 11"})
            QVERIFY2(section.contains(QLatin1String(clause)), clause);
        QVERIFY(section.contains(QStringLiteral("Spectra of the ground-motion records")));
        QVERIFY(section.contains(QStringLiteral("records, scaled")));

        // Without records the report has no such section.
        SiteRequest plain = request;
        // The rest of the request stays the same, so the run still succeeds and the records alone
        // decide whether the section is there.
        plain.motions.reset();
        const RunResult alone = runCalculation(HazardGrid{}, readSiteRequest(plain));
        QVERIFY(alone.ok() && !alone.motions);
        // Opening for writing alone empties the file first, so nothing of the earlier report is
        // left to be read back.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(reportPdf(plain, alone, QDate(2027, 1, 3))) > 0);
        // This file lives on to the end of the test, so it has to be closed by hand before
        // pdftotext reads it.
        file.close();
        const QString without = QString::fromUtf8(
            test::toolOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}, &failure));
        QVERIFY(failure.isEmpty());
        QVERIFY(!without.contains(QStringLiteral("Ground-motion records")));
    }

    void chartDrawsEachCurveInItsColour() {
        const test::TempDir dir;
        SiteRequest request;
        const RunResult run = suiteRun(dir, request);
        QVERIFY(run.motions && run.motions->ok());
        const QImage image = motionsChartBitmap(QSize(855, 520), *run.motions);
        QCOMPARE(image.size(), QSize(855, 520));
        // A pixel counts only when it has exactly the curve's colour. Smoothed edges are blends
        // and are left out, so more than 100 such pixels means a line with a solid core, not a few
        // stray dots. Each comparison adds 1 when true and 0 when false.
        int grey = 0, red = 0, blue = 0, black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                const Rgb c{qRed(p), qGreen(p), qBlue(p)};
                grey += c == kRecordGrey;
                red += c == kTargetRed;
                blue += c == kRangeBlue;
                black += c == kMeanBlack;
            }
        QVERIFY2(grey > 100, qPrintable(QString::number(grey)));
        QVERIFY2(red > 100, qPrintable(QString::number(red)));
        QVERIFY2(blue > 100, qPrintable(QString::number(blue)));
        QVERIFY2(black > 100, qPrintable(QString::number(black)));
        // The SVG names the chart.
        const QByteArray svg = motionsChartSvg(QSize(855, 520), *run.motions);
        QVERIFY(svg.contains("terhadap target MCER"));
    }

    // kevcalc --records hands its chart and PDF to the drawing program: the chart is the
    // records', and the report has their page.
    void kevcalcDrawsTheRecords() {
#ifndef KEV_KEVCALC
        QSKIP("kevcalc is not built");
#else
        const test::TempDir dir;
        ExampleSuite example;
        // Two pairs keep the run short and still give a second row, GM02, to look for at the end.
        example.pairs = 2;
        example.n = 1000;
        std::filesystem::path suite;
        std::string error;
        QVERIFY(writeExampleSuite(example, dir.path(), suite, error));
        const QString chart = QString::fromStdString((dir / "chart.svg").string());
        const QString pdf = QString::fromStdString((dir / "report.pdf").string());
        QProcess kevcalc;
        // The hazard is entered by hand, so no coordinates are given. One call asks for both chart
        // and PDF, so the two files come from the same calculation.
        kevcalc.start(KEV_KEVCALC,
                      {"--ss", "0.8", "--s1", "0.4", "--tl", "8", "--class", "SD", "--records",
                       QString::fromStdString(suite.string()), "--period", "1", "--chart", chart,
                       "--pdf", pdf, "--data", KEV_PROGRAM_DIR});
        // False if kevcalc did not start or took more than a minute; the exit code means something
        // only after this.
        QVERIFY(kevcalc.waitForFinished(60000));
        QVERIFY2(kevcalc.exitCode() == 0, kevcalc.readAllStandardError().constData());
        // The heading must be followed at once by the table, whose first column is "id". The text
        // report is still printed because both drawings go to files.
        QVERIFY(kevcalc.readAllStandardOutput().contains("Ground-motion records\nid"));
        QFile svg(chart);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray drawing = svg.readAll();
        QVERIFY(drawing.contains("<title>Spektrum rekaman gempa terhadap target MCER</title>"));
        QString failure;
        const QString text = QString::fromUtf8(
            test::toolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // No language is asked for, and the PDF's heading is then the Indonesian one, unlike in
        // the first test, which sets English. GM02 is the last pair, so finding it shows that the
        // table did not stop after its first row.
        QVERIFY(text.contains(QStringLiteral("Rekaman Gempa")));
        QVERIFY(text.contains(QStringLiteral("GM02")));
#endif
    }
};

int main(int argc, char** argv) {
    // Must be set before the application object is made, so that the test runs without a display.
    // A QGuiApplication is enough, as fonts and images are used here but no widgets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    MotionsRenderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MotionsRenderTest.moc"
