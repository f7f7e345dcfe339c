// What the window hands on is what it shows: its report and reference sheets are read, selected
// and copied but never edited, and a save takes the results shown only while they are those of
// the input on screen. Driven through the controls, offscreen.
#include "FileReading.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "app/ChartImage.h"
#include "app/TForm1.h"
#include "data/GridLoader.h"
#include "data/PlaceTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace kev;

namespace {

// A data folder whose grid covers the cell of the default site, and one place.
struct FixtureData {
    FixtureData() {
        test::writeDefaultSiteGridFiles(dir.path());
        test::writeFile(dir / kPlaceFileName, "id,namakota,kategori,bujur,lintang\r\n"
                                              "1,DKI Jakarta,Provinsi,106.8451,-6.2146\r\n");
        std::string error;
        measureGridProof(dir.path(), config.gridProof, error);
        config.placeSum = loadPlaceTable(dir.path(), 0).sum;
        config.dataDir = dir.path();
        config.withBrowser = false;
    }
    test::TempDir dir;
    StartupConfig config;
};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ShownResultsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixtureData> data;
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
    QString file(const char* name) const {
        return QString::fromStdString((data->dir / name).string());
    }

private slots:
    void init() { data = std::make_unique<FixtureData>(); }
    void cleanup() {
        form.reset();
        prompts.reset();
        data.reset();
    }

    // Keys typed into the report, the credits and the resources change nothing; the text is
    // still selected and copied with the keyboard; the report saved is the program's.
    void theSheetsOfTextAreReadOnly() {
        open();
        form->CBKelasSitus->setCurrentIndex(4);
        form->btnHitungClick();
        prompts->answers = {file("before.txt"), QString()};
        form->btnSaveClick();
        const QByteArray programs = fileBytes(file("before.txt"));
        QVERIFY(programs.startsWith("Tarvelin 2021\r\n"));

        form->showSheet(u"TabResult");
        for (QPlainTextEdit* sheet : {form->Memo1, form->Memo2, form->Memo3}) {
            const QString text = sheet->toPlainText();
            QVERIFY(!text.isEmpty());
            sheet->setFocus();
            QTest::keyClick(sheet, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(sheet, "edited by hand");
            QTest::keyClick(sheet, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(sheet, Qt::Key_Delete);
            QTest::keyClick(sheet, Qt::Key_Return);
            QCOMPARE(sheet->toPlainText(), text);
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(sheet, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(sheet, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), text);
            QTest::keyClick(sheet, Qt::Key_V, Qt::ControlModifier); // pasting over it
            QTest::keyClick(sheet, Qt::Key_X, Qt::ControlModifier); // cutting it
            QCOMPARE(sheet->toPlainText(), text);
        }
        prompts->answers = {file("after.txt"), QString()};
        form->btnSaveClick();
        QCOMPARE(fileBytes(file("after.txt")), programs);
    }
};

QTEST_MAIN(ShownResultsTest)
#include "ShownResultsTest.moc"
