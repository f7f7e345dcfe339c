// The "Rekaman Gempa" sheet through its controls: a generated suite opened, run on its thread
// with the progress shown, the table filled with the core's factors, the chart drawn, the
// selected record's histories drawn; a run refused, and one cancelled. Runs offscreen.

#include "app/GroundMotionSheet.h"
#include "MotionSuites.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "app/WindowLanguage.h"
#include "render/Fonts.h"
#include "seismic/SiteClass.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace kev;
using test::classRun;
using test::pixelsOf;
using test::suiteOf;

class GroundMotionSheetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { loadBundledFonts(); }

    void openedSuiteIsScaledAndShown() {
        test::TempDir dir;
        const QString suite = suiteOf(dir, 3, 1500);
        QVERIFY(!suite.isEmpty());
        test::ScriptedPrompts prompts;
        GroundMotionSheet sheet(prompts);
        sheet.resize(1000, 700);
        sheet.show();
        const RunResult run = classRun();
        QVERIFY(run.ok());
        sheet.setRun(run);

        prompts.openAnswers << suite;
        QTest::mouseClick(sheet.btnMotionOpen, Qt::LeftButton);
        QCOMPARE(sheet.MotionTable->rowCount(), 3);
        QCOMPARE(sheet.MotionTable->item(0, 0)->text(), QStringLiteral("GM01"));
        QCOMPARE(sheet.MotionTable->item(0, 1)->text(), QStringLiteral("GM01-1.AT2 + GM01-2.AT2"));
        QCOMPARE(sheet.EdMotionSuite->text(), suite);

        QTest::keyClicks(sheet.EdMotionPeriod, QStringLiteral("1"));
        QSignalSpy finished(&sheet, &GroundMotionSheet::runFinished);
        QTest::mouseClick(sheet.btnMotionRun, Qt::LeftButton);
        QVERIFY(sheet.running());
        QVERIFY(!sheet.btnMotionRun->isEnabled());
        QVERIFY(sheet.btnMotionCancel->isEnabled());
        QVERIFY(finished.wait(60000));
        QVERIFY(!sheet.running());
        QVERIFY2(sheet.result(), qPrintable(sheet.MotionStatus->text()));
        QCOMPARE(sheet.MotionProgress->value(), 3);
        QCOMPARE(sheet.MotionProgress->maximum(), 3);

        // The table holds what the core gives for the same suite and target.
        MotionRequest request;
        request.suite = suite.toStdString();
        request.period = 1.0;
        request.rangeLower = 0.2;
        request.rangeUpper = 2.0;
        const ClassResult& result = run.classes.front();
        const MotionsRun core = runMotions(request, result.Kelas, result.mcer.curve.points());
        QVERIFY(core.ok());
        const std::vector<MotionTableRow> rows = motionTableRows(core);
        QCOMPARE(rows.size(), std::size_t{3});
        for (int r = 0; r < 3; ++r) {
            const MotionTableRow& row = rows[static_cast<std::size_t>(r)];
            QCOMPARE(sheet.MotionTable->item(r, 2)->text(), QString::fromStdString(row.dt));
            QCOMPARE(sheet.MotionTable->item(r, 3)->text(), QString::fromStdString(row.duration));
            QCOMPARE(sheet.MotionTable->item(r, 4)->text(), QString::fromStdString(row.pga));
            QCOMPARE(sheet.MotionTable->item(r, 5)->text(), QString::fromStdString(row.factor));
            QCOMPARE(sheet.factors()[static_cast<std::size_t>(r)].factor,
                     core.result.scaling.records[static_cast<std::size_t>(r)].factor);
        }
        QVERIFY(sheet.MotionStatus->text().contains(QStringLiteral("Rasio terendah")));

        // In English what the run found is said, and the chart drawn, in English at once.
        const QImage indonesianChart = sheet.chartImage();
        QVERIFY(setWindowLanguage(Language::English));
        QTRY_VERIFY(sheet.MotionStatus->text().contains(QStringLiteral("Lowest ratio")));
        QVERIFY(sheet.chartImage() != indonesianChart);
        QVERIFY(setWindowLanguage(Language::Indonesian));
        QTRY_VERIFY(sheet.MotionStatus->text().contains(QStringLiteral("Rasio terendah")));

        // The chart: records in grey, the target in red, the range's ends in blue.
        QVERIFY(!sheet.chartImage().isNull());
        QVERIFY(pixelsOf(sheet.chartImage(), kRecordGrey) > 50);
        QVERIFY(pixelsOf(sheet.chartImage(), kTargetRed) > 50);
        QVERIFY(pixelsOf(sheet.chartImage(), kRangeBlue) > 50);
        QVERIFY(!sheet.MotionChart->pixmap().isNull());

        // The first record is selected: its histories are drawn; another selection draws its own.
        QCOMPARE(sheet.MotionTable->currentRow(), 0);
        QVERIFY(!sheet.historyImage().isNull());
        const QImage first = sheet.historyImage();
        QVERIFY(pixelsOf(first, {0, 90, 200}) > 50);
        sheet.MotionTable->selectRow(2);
        QVERIFY(sheet.historyImage() != first);
        QVERIFY(pixelsOf(sheet.historyImage(), {0, 90, 200}) > 50);

        // The same run shown again keeps the results; another class's clears them.
        sheet.setRun(run);
        QVERIFY(sheet.result());
        SiteRequest other;
        other.tmaxText = "6";
        other.classIndex = static_cast<int>(SiteClass::SE);
        other.entered = EnteredHazard{"0.8", "0.4", "8", ""};
        sheet.setRun(runCalculation(HazardGrid{}, readSiteRequest(other)));
        QVERIFY(!sheet.result());
        QVERIFY(sheet.chartImage().isNull());
        QCOMPARE(sheet.MotionTable->rowCount(), 3);
        QCOMPARE(sheet.MotionTable->item(0, 5)->text(), QString());

        // What a job keeps.
        const MotionTexts texts = sheet.motionTexts();
        QCOMPARE(QString::fromStdString(texts.suite), suite);
        QCOMPARE(QString::fromStdString(texts.period), QStringLiteral("1"));
    }

    void runIsRefusedWithItsReason() {
        test::TempDir dir;
        const QString suite = suiteOf(dir, 2, 800);
        test::ScriptedPrompts prompts;
        GroundMotionSheet sheet(prompts);
        QVERIFY(sheet.openSuite(suite));
        // No run shown: no target.
        QVERIFY(!sheet.startRun());
        QVERIFY(sheet.MotionStatus->text().contains(QStringLiteral("satu kelas situs")));
        sheet.setRun(classRun());
        // Neither a period nor a range.
        QVERIFY(!sheet.startRun());
        QCOMPARE(sheet.MotionStatus->text(),
                 QString::fromStdString(
                     refusalText(Refusal{RefusalCode::MotionPeriodOrRange}, Language::Indonesian)));
        sheet.EdMotionRange->setText(QStringLiteral("2,1"));
        QVERIFY(!sheet.startRun());
        QVERIFY(sheet.MotionStatus->text().contains(QStringLiteral("A < B")));
        // A file that is no suite is refused with its line.
        const QString bad = QString::fromStdString((dir / "bad.csv").string());
        {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("id,file1,units\nA,GM01-1.AT2,mg\n");
        }
        QVERIFY(!sheet.openSuite(bad));
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.messages.front().contains(QStringLiteral("line 2")),
                 qPrintable(prompts.messages.front()));
        QCOMPARE(sheet.MotionTable->rowCount(), 2); // the suite before stays
    }

    void runIsCancelled() {
        test::TempDir dir;
        // More records than the machine has processors: a cancel stops those not begun.
        const int pairs = std::max(32, 4 * QThread::idealThreadCount());
        const QString suite = suiteOf(dir, pairs, 4000);
        test::ScriptedPrompts prompts;
        GroundMotionSheet sheet(prompts);
        sheet.setRun(classRun());
        QVERIFY(sheet.openSuite(suite));
        sheet.EdMotionRange->setText(QStringLiteral("0.1,4"));
        QSignalSpy finished(&sheet, &GroundMotionSheet::runFinished);
        QVERIFY(sheet.startRun());
        QTest::mouseClick(sheet.btnMotionCancel, Qt::LeftButton);
        QVERIFY(finished.wait(60000));
        QVERIFY(!sheet.result());
        QCOMPARE(sheet.MotionStatus->text(), QStringLiteral("Dibatalkan."));
        QVERIFY(sheet.MotionProgress->value() < pairs);
        QVERIFY(sheet.btnMotionRun->isEnabled());
    }

    // Runs cancelled at varied moments for two seconds: each ends, the sheet is ready again, and
    // a run either went through whole, with a factor per record, or left no results.
    void runsCancelledAtAnyMomentEndCleanly() {
        test::TempDir dir;
        const int pairs = 2 * QThread::idealThreadCount();
        const QString suite = suiteOf(dir, pairs, 3000);
        test::ScriptedPrompts prompts;
        GroundMotionSheet sheet(prompts);
        sheet.setRun(classRun());
        QVERIFY(sheet.openSuite(suite));
        sheet.EdMotionPeriod->setText(QStringLiteral("1"));
        QSignalSpy finished(&sheet, &GroundMotionSheet::runFinished);
        QElapsedTimer clock;
        clock.start();
        int rounds = 0, completed = 0, cancelled = 0;
        while (clock.elapsed() < 2000) {
            const qsizetype ended = finished.size();
            QVERIFY(sheet.startRun());
            constexpr int kWaits[] = {0, 2, 10, 40, 150, 400}; // ms, some past a whole run
            QTest::qWait(kWaits[rounds % std::size(kWaits)]);
            sheet.btnMotionCancelClick();
            QVERIFY(finished.size() > ended || finished.wait(60000));
            QVERIFY(!sheet.running());
            QVERIFY(sheet.btnMotionRun->isEnabled());
            // A run cancelled shows nothing, not even what an earlier run found.
            if (sheet.MotionStatus->text() == QStringLiteral("Dibatalkan.")) {
                ++cancelled;
                QVERIFY(!sheet.result());
                QVERIFY(sheet.chartImage().isNull());
                QVERIFY(sheet.factors().empty());
            } else {
                ++completed;
                QVERIFY2(sheet.result(), qPrintable(sheet.MotionStatus->text()));
                QCOMPARE(sheet.factors().size(), static_cast<std::size_t>(pairs));
            }
            ++rounds;
        }
        qInfo("%d rounds in 2 s: %d cancelled, %d through", rounds, cancelled, completed);
        QVERIFY(cancelled > 0);
        QVERIFY(completed > 0);
    }

    void addedRecordsMakeASuite() {
        test::TempDir dir;
        suiteOf(dir, 2, 800);
        test::ScriptedPrompts prompts;
        GroundMotionSheet sheet(prompts);
        sheet.setRun(classRun());
        prompts.openAnswers << QString::fromStdString((dir / "GM01-1.AT2").string())
                            << QString::fromStdString((dir / "GM01-2.AT2").string())
                            << QString::fromStdString((dir / "GM02-1.AT2").string());
        QTest::mouseClick(sheet.btnMotionAdd, Qt::LeftButton);
        QTest::mouseClick(sheet.btnMotionAdd, Qt::LeftButton); // one component: no second
        QCOMPARE(sheet.MotionTable->rowCount(), 2);
        QCOMPARE(sheet.MotionTable->item(0, 0)->text(), QStringLiteral("GM01-1"));
        QVERIFY(sheet.MotionTable->item(0, 1)->text().contains(QStringLiteral(" + ")));
        QVERIFY(!sheet.MotionTable->item(1, 1)->text().contains(QStringLiteral(" + ")));
        sheet.EdMotionPeriod->setText(QStringLiteral("0.5"));
        QSignalSpy finished(&sheet, &GroundMotionSheet::runFinished);
        QVERIFY(sheet.startRun());
        QVERIFY(finished.wait(60000));
        QVERIFY2(sheet.result(), qPrintable(sheet.MotionStatus->text()));
        QCOMPARE(sheet.result()->pairs(), 1);
        QVERIFY(sheet.motionTexts().suite.empty()); // no file holds this suite
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    GroundMotionSheetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GroundMotionSheetTest.moc"
