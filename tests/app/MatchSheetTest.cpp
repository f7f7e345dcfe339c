// The "Rekaman Gempa" sheet's "Cocokkan": a generated suite matched on its thread with the
// progress shown, the table's factor the suite's common factor, the status saying each record's
// outcome, the chart of the matched spectra, the selected record's histories before and after;
// and a match cancelled. Runs offscreen.

#include "MotionSuites.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "app/GroundMotionSheet.h"
#include "data/Format.h"
#include "render/Fonts.h"
#include "results/MatchHistoryChart.h"
#include "seismic/SiteClass.h"

#include <QApplication>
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

class MatchSheetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { loadBundledFonts(); }

    void suiteIsMatchedAndShown() {
        test::TempDir dir;
        const QString suite = suiteOf(dir, 2, 1500);
        QVERIFY(!suite.isEmpty());
        test::ScriptedPrompts prompts;
        GroundMotionSheet sheet(prompts);
        sheet.resize(1000, 700);
        sheet.show();
        sheet.setRun(classRun());
        QVERIFY(sheet.openSuite(suite));
        sheet.EdMotionPeriod->setText(QStringLiteral("1"));
        QSignalSpy finished(&sheet, &GroundMotionSheet::runFinished);
        QTest::mouseClick(sheet.btnMotionMatch, Qt::LeftButton);
        QVERIFY(sheet.running());
        QVERIFY(!sheet.btnMotionMatch->isEnabled());
        QVERIFY(!sheet.btnMotionRun->isEnabled());
        QVERIFY(sheet.btnMotionCancel->isEnabled());
        QVERIFY(finished.wait(60000));
        QVERIFY2(sheet.result(), qPrintable(sheet.MotionStatus->text()));
        QVERIFY(sheet.result()->match);
        QVERIFY(sheet.btnMotionMatch->isEnabled());
        const SuiteMatch& match = *sheet.result()->match;
        QCOMPARE(match.matchedCount, 2);
        QCOMPARE(sheet.MotionProgress->value(), 2);

        // The factor column and what a job keeps: the suite's common factor.
        const QString factor = QString::fromStdString(formatFixed(match.commonFactor, 1, 4));
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(sheet.MotionTable->item(r, 5)->text(), factor);
            QCOMPARE(sheet.factors()[static_cast<std::size_t>(r)].factor, match.commonFactor);
        }
        const QString status = sheet.MotionStatus->text();
        // Brief: how many matched, not each record's iterations nor its baseline.
        QVERIFY2(status.contains(QStringLiteral("2 dari 2 rekaman cocok dengan target")),
                 qPrintable(status));
        QVERIFY2(!status.contains(QStringLiteral("GM01 cocok dalam")), qPrintable(status));
        QVERIFY2(!status.contains(QStringLiteral("hanyut")), qPrintable(status));
        QVERIFY2(status.contains(QStringLiteral("Suite berisi 2 rekaman, 2 di antaranya "
                                                "berpasangan; ASCE 7-16 16.2.2 meminta 11.")),
                 qPrintable(status));
        QVERIFY2(status.contains(QStringLiteral("Margin di atas 110 % target")),
                 qPrintable(status));

        // The chart of the matched spectra, and the histories before (grey) and after (blue).
        QVERIFY(pixelsOf(sheet.chartImage(), kRecordGrey) > 50);
        QVERIFY(pixelsOf(sheet.chartImage(), kTargetRed) > 50);
        QCOMPARE(sheet.MotionTable->currentRow(), 0);
        const QImage first = sheet.historyImage();
        QVERIFY(pixelsOf(first, kAfterBlue) > 50);
        QVERIFY(pixelsOf(first, kBeforeGrey) > 50);
        sheet.MotionTable->selectRow(1);
        QVERIFY(sheet.historyImage() != first);
    }

    void matchIsCancelled() {
        test::TempDir dir;
        const int pairs = std::max(24, 3 * QThread::idealThreadCount());
        const QString suite = suiteOf(dir, pairs, 3000);
        test::ScriptedPrompts prompts;
        GroundMotionSheet sheet(prompts);
        sheet.setRun(classRun());
        QVERIFY(sheet.openSuite(suite));
        sheet.EdMotionPeriod->setText(QStringLiteral("1"));
        QSignalSpy finished(&sheet, &GroundMotionSheet::runFinished);
        QVERIFY(sheet.startRun(true));
        QTest::mouseClick(sheet.btnMotionCancel, Qt::LeftButton);
        QVERIFY(finished.wait(60000));
        QVERIFY(!sheet.result());
        QCOMPARE(sheet.MotionStatus->text(), QStringLiteral("Dibatalkan."));
        QVERIFY(sheet.btnMotionMatch->isEnabled());
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MatchSheetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MatchSheetTest.moc"
