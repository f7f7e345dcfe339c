// The "Klasifikasi Situs" sheet through its controls: typing, pasting from a spreadsheet, loading
// and saving a log, and handing the class on.

#include "app/SoilSheet.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "seismic/SiteClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace kev;

namespace {

void type(QTableWidget* table, int row, int column, const QString& text) {
    table->setItem(row, column, new QTableWidgetItem(text));
}

} // namespace

class SoilSheetTest : public QObject {
    Q_OBJECT
private slots:
    // Each typed cell updates the class: 0-10 m vs 200, then 10-30 m vs 500 gives
    // vs = 30 / (10/200 + 20/500) = 333.3 m/s, SD; a shallower log is refused until its last
    // layer is said to go on; the table grows as its last row is typed into.
    void typedLayersAreClassifiedAsTheyChange() {
        test::ScriptedPrompts prompts;
        SoilSheet sheet(prompts);
        const int rows = sheet.SoilTable->rowCount();
        type(sheet.SoilTable, 0, 0, QStringLiteral("10"));
        type(sheet.SoilTable, 0, 1, QStringLiteral("200"));
        QVERIFY(sheet.SoilResult->toPlainText().contains(QStringLiteral("reaches 10 m")));
        QVERIFY(!sheet.btnSoilUse->isEnabled());
        type(sheet.SoilTable, 1, 0, QStringLiteral("30"));
        type(sheet.SoilTable, 1, 1, QStringLiteral("500"));
        QVERIFY(sheet.classified());
        QCOMPARE(sheet.classified()->classification.Kelas, 4);
        QVERIFY2(sheet.SoilResult->toPlainText().contains(QStringLiteral("Site class: SD")),
                 qPrintable(sheet.SoilResult->toPlainText()));
        // The classification is a table, unwrapped; a message wraps, never cut at the edge.
        QCOMPARE(sheet.SoilResult->lineWrapMode(), QPlainTextEdit::NoWrap);

        type(sheet.SoilTable, 1, 0, QStringLiteral("20"));
        QVERIFY(!sheet.classified());
        sheet.CBSoilExtend->setChecked(true);
        QVERIFY(sheet.classified());

        type(sheet.SoilTable, rows - 1, 0, QStringLiteral("40"));
        QCOMPARE(sheet.SoilTable->rowCount(), rows + 1);

        // A bad cell names its row and rule.
        type(sheet.SoilTable, 1, 1, QStringLiteral("fast"));
        QVERIFY2(sheet.SoilResult->toPlainText().startsWith(QStringLiteral("row 2: vs must be")),
                 qPrintable(sheet.SoilResult->toPlainText()));
        QVERIFY(!sheet.btnSoilUse->isEnabled());
        QCOMPARE(sheet.SoilResult->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }

    // Cells copied from a spreadsheet set to Indonesian: tabs between them, decimal commas; Ctrl+V
    // on the table puts them in from the current cell.
    void aPasteFromASpreadsheetFillsTheTable() {
        test::ScriptedPrompts prompts;
        SoilSheet sheet(prompts);
        sheet.show();
        QApplication::clipboard()->setText(QStringLiteral(
            "3\t\t4\t20\t30\t50\tlempung\r\n10,5\t\t18\t\t\t\tpasir\r\n30\t\t40\t\t\t\tpasir\r\n"));
        sheet.SoilTable->setCurrentCell(0, 0);
        QTest::keyClick(sheet.SoilTable, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(sheet.SoilTable->item(1, 0)->text(), QStringLiteral("10,5"));
        QVERIFY(sheet.classified());
        // N = 30 / (3/4 + 7.5/18 + 19.5/40) = 18.1 (SD); su = 20 kPa (SE): SE.
        QCOMPARE(sheet.classified()->classification.Kelas, kClassSE);
        QSignalSpy chosen(&sheet, &SoilSheet::classChosen);
        QTest::mouseClick(sheet.btnSoilUse, Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), kClassSE);
    }

    // On a narrow sheet no heading is cut: the table scrolls instead.
    void headingsAreWholeOnANarrowSheet() {
        test::ScriptedPrompts prompts;
        SoilSheet sheet(prompts);
        sheet.SoilTable->setFixedWidth(300);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        const QHeaderView* header = sheet.SoilTable->horizontalHeader();
        for (int i = 0; i < sheet.SoilTable->columnCount(); ++i) {
            const QString heading = sheet.SoilTable->horizontalHeaderItem(i)->text();
            QVERIFY2(header->sectionSize(i) > header->fontMetrics().horizontalAdvance(heading),
                     qPrintable(heading));
        }
    }

    // A log saved from the table loads back into the same table and class; a file that is no log
    // is refused with its line, and the table stays as it was.
    void saveAndOpenALog() {
        const test::TempDir dir;
        test::ScriptedPrompts prompts;
        SoilSheet sheet(prompts);
        type(sheet.SoilTable, 0, 0, QStringLiteral("12,5"));
        type(sheet.SoilTable, 0, 1, QStringLiteral("180"));
        type(sheet.SoilTable, 0, 6, QStringLiteral("pasir"));
        type(sheet.SoilTable, 1, 0, QStringLiteral("30"));
        type(sheet.SoilTable, 1, 1, QStringLiteral("420"));
        QVERIFY(sheet.classified());
        const QString path = QString::fromStdString((dir / "log.csv").string());
        prompts.answers << path;
        QTest::mouseClick(sheet.btnSoilSave, Qt::LeftButton);
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.join('\n')));
        // The soil's word as typed.
        QCOMPARE(test::readFile(dir / "log.csv"),
                 std::string("bottom,vs,N,su,PI,w,soil,special\n12.5,180,,,,,pasir,\n"
                             "30,420,,,,,,\n"));

        SoilSheet other(prompts);
        prompts.openAnswers << path;
        QTest::mouseClick(other.btnSoilOpen, Qt::LeftButton);
        QCOMPARE(other.SoilTable->item(0, 0)->text(), QStringLiteral("12.5"));
        QVERIFY(other.classified());
        QCOMPARE(other.classified()->classification.Kelas,
                 sheet.classified()->classification.Kelas);
        QCOMPARE(other.classified()->logName, std::string("log.csv"));

        test::writeFile(dir / "bad.csv", "bottom,vs\n3,150\n2,200\n");
        QVERIFY(!other.loadLog(QString::fromStdString((dir / "bad.csv").string())));
        QVERIFY(prompts.messages.last().contains(QStringLiteral("line 3")));
        QCOMPARE(other.SoilTable->item(0, 0)->text(), QStringLiteral("12.5"));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SoilSheetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SoilSheetTest.moc"
