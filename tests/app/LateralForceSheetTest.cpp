// The "Gaya Lateral" sheet in the window, through its controls, offscreen: levels typed, pasted
// from a spreadsheet and opened from a file; the systems chosen and searched; the forces follow
// every change, and a system not permitted is said; the job keeps the building.
#include "app/LateralForceSheet.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "app/TForm1.h"
#include "app/WindowLanguage.h"
#include "data/FileIO.h"
#include "data/Format.h"
#include "render/Utf8Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace kev;

namespace {

void type(QTableWidget* table, int row, int column, const QString& text) {
    table->setItem(row, column, new QTableWidgetItem(text));
}

QString cell(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// The entry of `code` in a list of systems.
int systemEntry(const QComboBox* box, const QString& code) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(code + QStringLiteral("  ")))
            return i;
    return -1;
}

bool isBlank(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != qRgb(255, 255, 255) && rgb.pixel(x, y) != qRgb(160, 160, 160))
                return false;
    return true;
}

} // namespace

class LateralForceSheetTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::WindowData> data;
    std::unique_ptr<test::ScriptedPrompts> prompts;
    std::unique_ptr<TForm1> form;
    LateralForceSheet* sheet = nullptr;

    void open() {
        prompts = std::make_unique<test::ScriptedPrompts>();
        form = std::make_unique<TForm1>(data->config, *prompts);
        QCOMPARE(form->FormCreate(), 0);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_COMPARE(prompts->messages.size(), 1);
        prompts->messages.clear();
        sheet = form->forceSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->objectName(), QStringLiteral("TabForces"));
    }
    // Entered values for class SD with risk category II: Fa = 1.1 (Ss 1.0), Fv = 1.9 (S1 0.4),
    // SDS = 0.7333 and SD1 = 0.5067, seismic design category D; calculated.
    void calculateEntered() {
        form->CBInputManual->setChecked(true);
        form->edSs->setText(QStringLiteral("1.0"));
        form->edS1->setText(QStringLiteral("0.4"));
        form->edTL->setText(QStringLiteral("8"));
        form->edPGA->setText(QString());
        form->CBKelasSitus->setCurrentIndex(4);
        form->CBKategoriRisiko->setCurrentIndex(2);
        form->btnHitungClick();
        QVERIFY(form->state().shownRun());
    }
    const LateralForces* shownForces() const {
        const RunResult* run = form->state().shownRun();
        return run && run->forces && run->forces->ok() ? &*run->forces->forces : nullptr;
    }
    // The base row of a direction's table: its shear, as the table shows it.
    static QString baseShear(const QTableWidget* table) {
        return cell(table, table->rowCount() - 1, 5);
    }

private slots:
    void init() { data = std::make_unique<test::WindowData>(); }
    void cleanup() {
        form.reset();
        prompts.reset();
        data.reset();
    }

    // Each typed cell runs again: the results follow the table, X's table and drawing show the
    // run's forces, and the report gains its section.
    void typedLevelsAreFollowed() {
        open();
        calculateEntered();
        QVERIFY(!shownForces());
        QVERIFY(sheet->ForceStatus->text().contains(QStringLiteral("Isi tabel tingkat")));
        QCOMPARE(sheet->ForceResultX->rowCount(), 0);

        type(sheet->ForceLevels, 0, 0, QStringLiteral("1"));
        type(sheet->ForceLevels, 0, 1, QStringLiteral("4"));
        type(sheet->ForceLevels, 0, 2, QStringLiteral("1000"));
        QVERIFY(shownForces());
        QCOMPARE(sheet->ForceResultX->rowCount(), 2); // the level and the base
        const double oneLevel = shownForces()->x.V;

        type(sheet->ForceLevels, 1, 0, QStringLiteral("2"));
        type(sheet->ForceLevels, 1, 1, QStringLiteral("8"));
        type(sheet->ForceLevels, 1, 2, QStringLiteral("1000"));
        const LateralForces* forces = shownForces();
        QVERIFY(forces);
        QCOMPARE(forces->W, 2000.0);
        QVERIFY(forces->x.V > oneLevel);
        QCOMPARE(sheet->ForceResultX->rowCount(), 3);
        QCOMPARE(cell(sheet->ForceResultX, 0, 0), QStringLiteral("2")); // the top level first
        QCOMPARE(baseShear(sheet->ForceResultX), fromUtf8(formatFixed(forces->x.V, 0, 1)));
        // Y takes X's system: the same forces.
        QCOMPARE(sheet->CBSystemY->currentIndex(), 0);
        QCOMPARE(baseShear(sheet->ForceResultY), baseShear(sheet->ForceResultX));
        QVERIFY(form->Memo1->toPlainText().contains(QStringLiteral("GAYA LATERAL EKIVALEN")));
        QVERIFY(sheet->ForceValues->toPlainText().contains(QStringLiteral("Tabel 18")));
        QVERIFY(!isBlank(sheet->ForceDiagramX->grab().toImage()));

        // A bad cell says its row and rule, and the run has no forces until it is mended.
        type(sheet->ForceLevels, 1, 2, QStringLiteral("berat"));
        QVERIFY2(sheet->ForceStatus->text().contains(QStringLiteral("baris 2: berat")),
                 qPrintable(sheet->ForceStatus->text()));
        QVERIFY(!shownForces());
        QCOMPARE(sheet->ForceResultX->rowCount(), 0);
        type(sheet->ForceLevels, 1, 2, QStringLiteral("1000"));
        QVERIFY(shownForces());

        // The period typed with a decimal comma is used up to Cu Ta.
        sheet->EdPeriodX->setText(QStringLiteral("0,3"));
        QVERIFY(shownForces());
        QCOMPARE(shownForces()->x.T, 0.3);
        QCOMPARE(shownForces()->y.T, 0.3); // Y takes X's period

        // Without a risk category, or for all classes, the spectrum stands and the sheet says
        // what the forces need.
        form->CBKategoriRisiko->setCurrentIndex(0);
        form->btnHitungClick();
        QVERIFY(form->state().shownRun());
        QVERIFY2(sheet->ForceStatus->text().contains(QStringLiteral("kategori risiko")),
                 qPrintable(sheet->ForceStatus->text()));
        QCOMPARE(sheet->ForceResultX->rowCount(), 0);
        form->CBKategoriRisiko->setCurrentIndex(2);
        form->CBKelasSitus->setCurrentIndex(0);
        form->btnHitungClick();
        QVERIFY(sheet->ForceStatus->text().contains(QStringLiteral("satu kelas situs")));
    }

    // A system the site's category does not permit is computed and said at the head of the
    // sheet; another for Y gives Y its own forces.
    void aSystemNotPermittedIsSaid() {
        open();
        calculateEntered();
        type(sheet->ForceLevels, 0, 0, QStringLiteral("1"));
        type(sheet->ForceLevels, 0, 1, QStringLiteral("4"));
        type(sheet->ForceLevels, 0, 2, QStringLiteral("1000"));
        const int c6 = systemEntry(sheet->CBSystemX, QStringLiteral("C.6"));
        QVERIFY(c6 > 0);
        sheet->CBSystemX->setCurrentIndex(c6);
        QVERIFY(shownForces());
        QVERIFY2(sheet->ForceStatus->text().contains(QStringLiteral("TIDAK DIIZINKAN untuk KDS D")),
                 qPrintable(sheet->ForceStatus->text()));
        QVERIFY(sheet->ForceStatus->font().bold());
        const int c5 = systemEntry(sheet->CBSystemY, QStringLiteral("C.5"));
        sheet->CBSystemY->setCurrentIndex(c5);
        QCOMPARE(std::string(shownForces()->y.system.code), std::string("C.5"));
        QVERIFY(baseShear(sheet->ForceResultY) != baseShear(sheet->ForceResultX));
        QVERIFY(sheet->ForceStatus->text().contains(QStringLiteral("Arah X")));
        QVERIFY(!sheet->ForceStatus->text().contains(QStringLiteral("Arah Y")));
    }

    // Cells copied from a spreadsheet set to Indonesian: tabs, decimal commas, Ctrl+V.
    void aPasteFromASpreadsheetFillsTheTable() {
        open();
        calculateEntered();
        QApplication::clipboard()->setText(
            QStringLiteral("lantai 1\t4,5\t1200,5\r\nlantai 2\t8\t1000\r\natap\t11,5\t700\r\n"));
        sheet->ForceLevels->setCurrentCell(0, 0);
        QTest::keyClick(sheet->ForceLevels, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(sheet->ForceLevels, 0, 1), QStringLiteral("4,5"));
        const LateralForces* forces = shownForces();
        QVERIFY(forces);
        QCOMPARE(forces->hn, 11.5);
        QCOMPARE(forces->W, 2900.5);
        QCOMPARE(sheet->ForceResultX->rowCount(), 4);
        QCOMPARE(cell(sheet->ForceResultX, 0, 0), QStringLiteral("atap"));
    }

    // A file of story heights with semicolons: the table shows the elevations; a bad file is
    // refused naming its line, and the table stays.
    void aFileOpensIntoTheTable() {
        open();
        calculateEntered();
        const std::string path = (data->dir / "gedung.csv").string();
        std::string error;
        QCOMPARE(writeOutputFile(path, "tingkat;tinggi;berat\n1;4;1000\n2;3,5;900\n", error),
                 WriteStatus::Written);
        prompts->openAnswers = {QString::fromStdString(path)};
        QTest::mouseClick(sheet->btnForceOpen, Qt::LeftButton);
        QCOMPARE(cell(sheet->ForceLevels, 1, 1), QStringLiteral("7.5"));
        QVERIFY(shownForces());
        QCOMPARE(shownForces()->hn, 7.5);

        const std::string bad = (data->dir / "rusak.csv").string();
        QCOMPARE(writeOutputFile(bad, "level,elevation,weight\n1,4,1000\n2,3,900\n", error),
                 WriteStatus::Written);
        prompts->openAnswers = {QString::fromStdString(bad)};
        QTest::mouseClick(sheet->btnForceOpen, Qt::LeftButton);
        QCOMPARE(prompts->messages.size(), 1);
        QVERIFY2(prompts->messages.constFirst().startsWith(QStringLiteral("rusak.csv: baris 3")),
                 qPrintable(prompts->messages.constFirst()));
        QCOMPARE(cell(sheet->ForceLevels, 1, 1), QStringLiteral("7.5"));

        // Saved back, the table is the file readBuildingCsv reads.
        const std::string saved = (data->dir / "simpan.csv").string();
        prompts->answers = {QString::fromStdString(saved)};
        QTest::mouseClick(sheet->btnForceSave, Qt::LeftButton);
        std::string text;
        QVERIFY(readWholeFile(saved, text, error));
        QCOMPARE(text, std::string("level,elevation,weight\n1,4,1000\n2,7.5,900\n"));
    }

    // The search narrows both lists to the systems it names; a group's heading is never chosen.
    void theSystemsAreSearched() {
        open();
        QTest::keyClicks(sheet->EdSystemSearch, "momen khusus");
        auto* view = qobject_cast<QListView*>(sheet->CBSystemX->view());
        QVERIFY(view);
        const int c5 = systemEntry(sheet->CBSystemX, QStringLiteral("C.5"));
        const int a1 = systemEntry(sheet->CBSystemX, QStringLiteral("A.1"));
        QVERIFY(c5 > 0 && a1 > 0);
        QVERIFY(!view->isRowHidden(c5));
        QVERIFY(view->isRowHidden(a1));
        QVERIFY(qobject_cast<QListView*>(sheet->CBSystemY->view())
                    ->isRowHidden(systemEntry(sheet->CBSystemY, QStringLiteral("A.1"))));
        // A system picked from the search's completion becomes X's.
        QCompleter* completer = sheet->EdSystemSearch->completer();
        QVERIFY(completer);
        const int c1 = systemEntry(sheet->CBSystemX, QStringLiteral("C.1"));
        emit completer->activated(sheet->CBSystemX->itemText(c1));
        QCOMPARE(sheet->CBSystemX->currentIndex(), c1);
        sheet->EdSystemSearch->clear();
        QVERIFY(!view->isRowHidden(a1));
        // The first entry of X's list is group A's heading, which cannot be chosen.
        QVERIFY(!(sheet->CBSystemX->model()->flags(sheet->CBSystemX->model()->index(0, 0)) &
                  Qt::ItemIsSelectable));
    }

    // In English the sheet's texts, its forces and their words follow at once, and back.
    void theSheetSpeaksTheWindowsLanguage() {
        open();
        calculateEntered();
        type(sheet->ForceLevels, 0, 0, QStringLiteral("1"));
        type(sheet->ForceLevels, 0, 1, QStringLiteral("4"));
        type(sheet->ForceLevels, 0, 2, QStringLiteral("1000"));
        sheet->CBSystemX->setCurrentIndex(systemEntry(sheet->CBSystemX, QStringLiteral("C.6")));
        QVERIFY(setWindowLanguage(Language::English));
        QTRY_COMPARE(sheet->ForceResults->tabText(0), QStringLiteral("Direction X"));
        QCOMPARE(sheet->btnForceOpen->text(), QStringLiteral("Open building..."));
        QVERIFY2(sheet->ForceStatus->text().contains(QStringLiteral("not permitted in SDC D")),
                 qPrintable(sheet->ForceStatus->text()));
        QVERIFY(sheet->ForceValues->toPlainText().contains(QStringLiteral("EQUIVALENT LATERAL")));
        QCOMPARE(sheet->ForceResultX->horizontalHeaderItem(0)->text(), QStringLiteral("Level"));
        // The systems are named in the window's language, in the list and in the search's
        // completion.
        const int c5 = systemEntry(sheet->CBSystemX, QStringLiteral("C.5"));
        const QString english =
            QStringLiteral("C.5  Special reinforced concrete moment frames  (R 8)");
        QCOMPARE(sheet->CBSystemX->itemText(c5), english);
        QCOMPARE(sheet->CBSystemX->itemText(0), QStringLiteral("A. Bearing wall systems"));
        auto* completions =
            qobject_cast<QStringListModel*>(sheet->EdSystemSearch->completer()->model());
        QVERIFY(completions && completions->stringList().contains(english));
        QVERIFY(setWindowLanguage(Language::Indonesian));
        QTRY_COMPARE(sheet->ForceResults->tabText(0), QStringLiteral("Arah X"));
        QCOMPARE(sheet->CBSystemX->itemText(c5),
                 QStringLiteral("C.5  Rangka beton bertulang pemikul momen khusus  (R 8)"));
        QVERIFY(sheet->ForceStatus->text().contains(QStringLiteral("TIDAK DIIZINKAN untuk KDS D")));
    }

    // The job keeps the building and the systems, and opens them again.
    void theJobKeepsTheBuilding() {
        open();
        calculateEntered();
        type(sheet->ForceLevels, 0, 0, QStringLiteral("1"));
        type(sheet->ForceLevels, 0, 1, QStringLiteral("4"));
        type(sheet->ForceLevels, 0, 2, QStringLiteral("1000"));
        sheet->CBSystemX->setCurrentIndex(systemEntry(sheet->CBSystemX, QStringLiteral("B.4")));
        sheet->EdRsaShearX->setText(QStringLiteral("150"));
        sheet->CBTaStories->setChecked(true);
        QVERIFY(form->jobModified());
        const Job job = form->currentJob();
        QVERIFY(job.site.building);
        QCOMPARE(job.site.building->systemX, std::string("B.4"));
        const std::string path = (data->dir / "gedung.kevjob").string();
        std::string error;
        QCOMPARE(writeOutputFile(path, jobFileText(job), error), WriteStatus::Written);

        form.reset();
        open();
        QVERIFY(form->openJob(QString::fromStdString(path)));
        QCOMPARE(cell(sheet->ForceLevels, 0, 2), QStringLiteral("1000"));
        QCOMPARE(sheet->CBSystemX->currentIndex(),
                 systemEntry(sheet->CBSystemX, QStringLiteral("B.4")));
        QCOMPARE(sheet->EdRsaShearX->text(), QStringLiteral("150"));
        QVERIFY(sheet->CBTaStories->isChecked());
        QVERIFY(shownForces());
        QCOMPARE(*shownForces()->x.rsaShear, 150.0);
        QVERIFY(form->currentJob().site.building == job.site.building);
        QVERIFY(!form->jobModified());
    }
};

QTEST_MAIN(LateralForceSheetTest)
#include "LateralForceSheetTest.moc"
