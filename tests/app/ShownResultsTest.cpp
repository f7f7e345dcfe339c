// What the window hands on is what it shows: its report and reference sheets are read, selected
// and copied but never edited, and a save takes the results shown only while they are those of
// the input on screen. Driven through the controls, offscreen.
#include "FileReading.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "app/ChartImage.h"
#include "app/TForm1.h"
#include "data/GridLoader.h"
#include "data/PlaceTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace kev;

namespace {

// A data folder whose grid covers the cell of the default site, and one place.
// The grid keeps the shipped grid's identity, as a start without a job has it.
struct FixtureData : test::WindowData {
    FixtureData() : WindowData(test::kJakartaPlaceTable, false) {}
};

const QString kStale =
    QStringLiteral("Tidak ada yang disimpan: hasil yang ditampilkan bukan hasil masukan di layar. "
                   "Hitunglah dahulu dengan \"Hitung !\".");

bool isBlank(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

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
    QStringList files() const {
        return QDir(QString::fromStdString(data->dir.path().string())).entryList(QDir::Files);
    }
    // Every save and the chart's copy, each with a file offered should its dialog be asked:
    // each refuses with the message, asks for no file and writes none.
    void everySaveRefuses() {
        const QStringList before = files();
        const auto asked = prompts->requests.size();
        const auto told = prompts->messages.size();
        prompts->answers = {file("r.txt"), file("c.png")};
        form->btnSaveClick();
        prompts->answers = {file("r.pdf")};
        form->SavePdf1Click();
        prompts->answers = {file("s.csv")};
        form->SaveSpectrum1Click();
        form->showSheet(u"TabSpektra");
        QGuiApplication::clipboard()->clear();
        form->CopytoClipboard1Click();
        QVERIFY(QGuiApplication::clipboard()->image().isNull());
        QCOMPARE(prompts->requests.size(), asked);
        QCOMPARE(prompts->messages.mid(told), QStringList(4, kStale));
        QCOMPARE(files(), before);
    }
    void resultsAreCleared() {
        for (QLineEdit* box :
             {form->edPGA, form->edSs, form->edS1, form->edTL, form->edPGAm, form->edKDS})
            QCOMPARE(box->text(), QString());
        QCOMPARE(form->Memo1->toPlainText(), QString());
        QVERIFY(isBlank(form->ImgRsg->bitmap()));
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

    // SE computed, then SF chosen in the list (refused with its note): the results of SE are
    // cleared and nothing of them is saved or copied.
    void classSFRefusedThenSaved() {
        open();
        form->CBKelasSitus->setCurrentIndex(5);
        form->btnHitungClick();
        QCOMPARE(form->edPGA->text(), QString("0.4"));
        form->CBKelasSitus->setCurrentIndex(6);
        emit form->CBKelasSitus->activated(6);
        QVERIFY(prompts->messages.last().startsWith("Untuk Kelas Situs SF"));
        resultsAreCleared();
        everySaveRefuses();
    }

    // A coordinate outside the grid refused: the old site's values leave the boxes; computed
    // again for a good site, every save writes again.
    void refusedCoordinatesThenAGoodRun() {
        open();
        form->CBKelasSitus->setCurrentIndex(4);
        form->btnHitungClick();
        QCOMPARE(form->edSs->text(), QString("0.9"));
        form->EdBujur->setText("150");
        form->btnHitungClick();
        resultsAreCleared();
        everySaveRefuses();

        form->EdBujur->setText("106.8167");
        form->btnHitungClick();
        QCOMPARE(form->edSs->text(), QString("0.9"));
        prompts->answers = {file("good.txt"), file("good.png")};
        form->btnSaveClick();
        prompts->answers = {file("good.pdf")};
        form->SavePdf1Click();
        QVERIFY(fileBytes(file("good.txt")).startsWith("Tarvelin 2021\r\n"));
        QVERIFY(fileBytes(file("good.png")).startsWith("\x89PNG"));
        QVERIFY(fileBytes(file("good.pdf")).startsWith("%PDF"));
    }

    // An input changed on screen but not computed: the results shown answer the input before,
    // and are not saved until the input is theirs again.
    void anInputNotYetComputed() {
        open();
        form->CBKelasSitus->setCurrentIndex(4);
        form->btnHitungClick();
        const QString tmax = form->edTmax->text();
        form->edTmax->setText("7");
        everySaveRefuses();
        form->edTmax->setText(tmax);
        prompts->answers = {file("back.pdf")};
        form->SavePdf1Click();
        QVERIFY(fileBytes(file("back.pdf")).startsWith("%PDF"));
    }
};

QTEST_MAIN(ShownResultsTest)
#include "ShownResultsTest.moc"
