// The main window, driven as a user would drive it, with its messages and dialogs answered by a
// script. Runs offscreen; the web map's engine is left out (navigation is recorded).

#include "app/TForm1.h"
#include "FileReading.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "WorkedChart.h"
#include "app/ChartImage.h"
#include "app/LazyPicture.h"
#include "app/MapBrowser.h"
#include "app/SoilSheet.h"
#include "app/UpDown.h"
#include "data/GridCatalog.h"
#include "data/GridLoader.h"
#include "data/Version.h"
#include "location/PlaceListExport.h"
#include "render/Fonts.h"
#include "render/QtCanvas.h"
#include "results/Chart.h"
#include "results/Report.h"
#include "results/SpectrumFile.h"
#include "seismic/SiteClass.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

#include <unistd.h>

using namespace kev;

namespace {

// A data folder whose grid covers the cell of the default site, and a small place table.
// Jakarta and Bogor; the grid keeps the shipped grid's identity, as a start without a job has it.
struct FixtureData : test::WindowData {
    FixtureData()
        : WindowData(std::string(test::kJakartaPlaceTable) + "2,Bogor,Kabupaten,106.8,-6.6\r\n",
                     false) {}
};

bool isBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

QString sheetText(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(file.readAll());
}

} // namespace

class TForm1Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixtureData> data;
    std::unique_ptr<test::ScriptedPrompts> prompts;
    std::unique_ptr<TForm1> form;

    // A window loaded from the fixture and shown, its opening note answered.
    void open() {
        prompts = std::make_unique<test::ScriptedPrompts>();
        form = std::make_unique<TForm1>(data->config, *prompts);
        QCOMPARE(form->FormCreate(), 0);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_COMPARE(prompts->messages.size(), 1);
    }

    void chooseClass(int index) { form->CBKelasSitus->setCurrentIndex(index); }

private slots:
    void init() { data = std::make_unique<FixtureData>(); }
    void cleanup() {
        form.reset();
        prompts.reset();
        data.reset();
    }

    void initTestCase() { loadBundledFonts(); }

    void everyTabTitleFitsAtTheDefaultSize() {
        open();
        form->resize(1050, 584); // the default size, on a screen that holds it
        QTabBar* tabs = form->PageControl1->tabBar();
        QTRY_VERIFY(tabs->width() > 800);
        QVERIFY(tabs->tabRect(0).left() >= 0);
        QVERIFY2(tabs->tabRect(11).right() < tabs->width(),
                 qPrintable(QString::number(tabs->tabRect(11).right()) + " of " +
                            QString::number(tabs->width())));
    }

    void stateAtOpening() {
        open();
        QVERIFY(prompts->messages.front().startsWith("CATATAN: periksalah daerah"));
        QCOMPARE(form->shownSheet(), QString("TabSpektra"));
        QCOMPARE(form->PageControl1->tabText(form->PageControl1->currentIndex()),
                 QString("Grafik Respons Spektra"));
        QCOMPARE(form->PageControl1->count(), 15);
        QCOMPARE(form->PageControl1->tabText(12), QString("Klasifikasi Situs"));
        QCOMPARE(form->PageControl1->tabText(13), QString("Gaya Lateral"));
        QCOMPARE(form->PageControl1->tabText(14), QString("Rekaman Gempa"));
        // Within the screen; the left panel scrolls where the window is lower than it.
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY(form->width() <= available.width() && form->height() <= available.height());
        QCOMPARE(form->PanelScroll->widget(), form->findChild<QWidget*>("Panel2"));
        QVERIFY(form->minimumHeight() < form->PanelScroll->widget()->height());
        QCOMPARE(form->EdBujur->text(), QString("106.8167"));
        QCOMPARE(form->EdLintang->text(), QString("-6.1750"));
        QCOMPARE(form->CBKelasSitus->currentText(), QString("SE - Tanah Lunak"));
        QCOMPARE(form->edTmax->text(), QString("6"));
        for (QLineEdit* box : {form->edPGA, form->edPGAm, form->edSs, form->edS1, form->edTL}) {
            QVERIFY(box->text().isEmpty());
            QVERIFY(box->isReadOnly());
        }
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        QCOMPARE(form->CBLokasi->count(), 3);
        QCOMPARE(form->CBLokasi->itemText(0), QString("Input Pemakai"));
        QCOMPARE(form->CBLokasi->itemText(1), QString("DKI Jakarta (P)"));
        QCOMPARE(form->CBLokasi->currentIndex(), -1);
        QVERIFY(form->CBLokasi->currentText().isEmpty());
        // Without a key for the map service, the offline map at the default view.
        QCOMPARE(form->WebBrowser1->lastAddress().toString(),
                 QString("kevmap://map/offline/index.html?view=-6.175,106.8167,8"));
        QVERIFY(!form->WebBrowser1->markedSite());
        QVERIFY(!form->btnConvert->isVisible());
        QVERIFY(form->findChild<QLineEdit*>("EdBujur") == form->EdBujur);
        // The class list drops down as wide as its longest entry; the place list's marks are
        // explained; Tmax's and PGAm's hints say what they hold.
        for (int i = 0; i < form->CBKelasSitus->count(); ++i)
            QVERIFY(form->CBKelasSitus->view()->minimumWidth() >
                    form->CBKelasSitus->fontMetrics().horizontalAdvance(
                        form->CBKelasSitus->itemText(i)));
        for (const char* mark :
             {"(P) provinsi", "(B) kabupaten", "(C) kecamatan", "[bujur, lintang]"})
            QVERIFY2(form->CBLokasi->toolTip().contains(mark), mark);
        QVERIFY(form->edTmax->toolTip().startsWith("Tmax"));
        QVERIFY(form->edPGAm->toolTip().contains("kelas situs"));
        QVERIFY(!form->edPGAm->toolTip().contains("batuan dasar"));
        // The chart already holds a blank bitmap of its sheet's size.
        const QSize sheet = form->PageControl1->findChild<QStackedWidget*>()->size();
        QCOMPARE(form->ImgRsg->bitmap().size(), sheet);
        QVERIFY(isBlank(form->ImgRsg->bitmap()));
    }

    void startUpFailures() {
        // A wrong place sum, then a wrong grid sum: the message, and the program must end.
        for (int which = 0; which < 2; ++which) {
            StartupConfig config = data->config;
            (which == 0 ? config.placeSum : config.gridProof.sums->pgaInteger) += 1;
            test::ScriptedPrompts answers;
            TForm1 window(config, answers);
            QCOMPARE(window.FormCreate(), 1);
            QCOMPARE(answers.messages.size(), 1);
            QVERIFY(answers.messages.front().startsWith(
                QString(which == 0 ? kInvalidPlaceFileMessage : kInvalidDataFileMessage)));
            // The failure names the file and its folder.
            QVERIFY(answers.messages.front().contains(
                QString::fromStdString(std::string(which == 0 ? kPlaceFileName : kPgaFileName) +
                                       " in " + data->dir.path().string())));
        }
        // A missing grid file is reported; the window still opens, with the places loaded.
        std::filesystem::remove(data->dir / kTlFileName);
        test::ScriptedPrompts answers;
        TForm1 window(data->config, answers);
        QCOMPARE(window.FormCreate(), 0);
        QCOMPARE(answers.messages.size(), 1);
        QVERIFY(answers.messages.front().contains("TL.CSV"));
        QCOMPARE(window.CBLokasi->count(), 3);
    }

    void dataHazardInstallsAGridForTheNextStart() {
        test::TempDir source;
        test::TempDir user;
        const auto [pga, tl] = test::fullGridTexts();
        test::writeFile(source / kPgaFileName, pga);
        test::writeFile(source / kTlFileName, tl);
        data->config.userDataDir = user.path();
        open();
        const QString folder = QString::fromStdString(source.path().string());
        prompts->answers << folder << QStringLiteral("official");
        QTest::mouseClick(form->btnDataHazard, Qt::LeftButton);
        QCOMPARE(prompts->asked.size(), 2);
        QCOMPARE(prompts->messages.size(), 2);
        QVERIFY2(prompts->messages.back().startsWith("Grid official telah dipasang"),
                 qPrintable(prompts->messages.back()));
        QVERIFY(std::filesystem::exists(user / "grids" / "official" / kManifestFileName));
        QCOMPARE(gridInUse(user.path()), std::string("official"));

        // A grid that breaks a rule: the message names the file, the line and the rule.
        test::writeFile(source / kTlFileName, "lon,lat,TL\n94.0,-12.0,50\n");
        prompts->answers << folder << QStringLiteral("other");
        form->btnDataHazardClick();
        QCOMPARE(prompts->messages.size(), 3);
        QVERIFY2(prompts->messages.back().contains("TL.CSV in") &&
                     prompts->messages.back().contains("line 2: TL 50 lies outside 1 to 20 s"),
                 qPrintable(prompts->messages.back()));
        QVERIFY(!std::filesystem::exists(user / "grids" / "other"));
        // A cancelled dialog does nothing.
        form->btnDataHazardClick();
        QCOMPARE(prompts->messages.size(), 3);

        // The next start uses the installed grid and names it.
        const GridChoice choice = chooseGrid(user.path(), data->dir.path(), "");
        QVERIFY(choice.error.empty());
        StartupConfig config = data->config;
        config.gridDir = choice.dir;
        config.gridProof = choice.proof;
        config.gridIdentity = choice.identity;
        test::ScriptedPrompts answers;
        TForm1 window(config, answers);
        QCOMPARE(window.FormCreate(), 0);
        QVERIFY(window.gridLoaded());
        QVERIFY(window.windowTitle().contains("hazard grid official (digest "));
        window.btnHitungClick();
        const QStringList lines = window.Memo1->toPlainText().split('\n');
        QVERIFY2(lines.size() > 1 && lines[1].startsWith("Hazard values from the hazard grid "
                                                         "official (digest "),
                 qPrintable(lines.value(1)));
    }

    void aGridThatDidNotLoadComputesNothing() {
        // The grid half read (no TL file), or never read (a place table that cannot be read ends
        // the loading before it): every run is refused, naming the file, and nothing is shown.
        for (const char* failing : {kTlFileName, kPlaceFileName}) {
            FixtureData fixture;
            std::filesystem::remove(fixture.dir / failing);
            if (std::string_view(failing) == kPlaceFileName)
                std::filesystem::create_directory(fixture.dir / failing);
            test::ScriptedPrompts answers;
            TForm1 window(fixture.config, answers);
            QCOMPARE(window.FormCreate(), 0);
            window.CBKelasSitus->setCurrentIndex(4);
            window.btnHitungClick();
            window.UDTmax->step(UpDown::Button::Up);
            QCOMPARE(answers.messages.size(), 3);
            for (qsizetype i = 1; i < answers.messages.size(); ++i) {
                QVERIFY2(answers.messages[i].startsWith("Tidak ada yang dihitung"), failing);
                QVERIFY2(answers.messages[i].contains(failing), qPrintable(answers.messages[i]));
            }
            QVERIFY(window.edPGA->text().isEmpty());
            QVERIFY(window.edTL->text().isEmpty());
            QVERIFY(window.Memo1->toPlainText().isEmpty());
            QVERIFY(isBlank(window.ImgRsg->bitmap()));

            // Values typed in need no grid: their run goes through.
            window.CBInputManual->setChecked(true);
            window.edSs->setText("1.5");
            window.edS1->setText("0.8");
            window.edTL->setText("12");
            window.btnHitungClick();
            QCOMPARE(answers.messages.size(), 3);
            QVERIFY(window.Memo1->toPlainText().contains(kEnteredValuesNotice));
            QVERIFY(!isBlank(window.ImgRsg->bitmap()));
        }
    }

    void runForOneClass() {
        open();
        chooseClass(4);
        QTest::mouseClick(form->btnHitung, Qt::LeftButton);
        QCOMPARE(prompts->messages.size(), 1);
        QCOMPARE(form->edPGA->text(), QString("0.4"));
        QCOMPARE(form->edPGAm->text(), QString("0.48"));
        QCOMPARE(form->edSs->text(), QString("0.9"));
        QCOMPARE(form->edS1->text(), QString("0.3"));
        QCOMPARE(form->edTL->text(), QString("8"));
        QCOMPARE(form->state().shownRun()->Kelas, 4);
        QCOMPARE(form->state().shownRun()->classes.size(), std::size_t{1});
        QCOMPARE(form->state().shownRun()->classes[0].record().Sds, 0.684);
        const QStringList lines = form->Memo1->toPlainText().split('\n');
        QCOMPARE(lines[0], QString("Tarvelin 2021"));
        QCOMPARE(lines[7], QString("  Kelas Situs         : SD - Tanah Sedang"));
        QCOMPARE(lines.count(QString("  Kelas Situs         : SD - Tanah Sedang")), 1);
        // The offline map marks the site; the address bar keeps what it held.
        QCOMPARE(form->WebBrowser1->markedSite(), std::optional(MapPoint{-6.175, 106.8167}));
        QCOMPARE(form->edURL->text(),
                 QString("kevmap://map/offline/index.html?view=-6.175,106.8167,8"));
        QVERIFY(!isBlank(form->ImgRsg->bitmap()));
        // The result is shown.
        QCOMPARE(form->shownSheet(), QString("TabSpektra"));
    }

    // The class of the soil log's sheet goes into the class box, and the runs say it came from the
    // log until a class is chosen by hand.
    void classFromTheSoilLogSheet() {
        open();
        QTableWidget* table = form->soilSheet()->SoilTable;
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("30")));
        table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("300"))); // vs 300 m/s: SD
        QTest::mouseClick(form->soilSheet()->btnSoilUse, Qt::LeftButton);
        QCOMPARE(form->CBKelasSitus->currentIndex(), 4);
        auto* note = form->findChild<QLabel*>(QStringLiteral("Label10"));
        QCOMPARE(note->text(), QStringLiteral("Log"));
        QVERIFY(note->toolTip().contains(QStringLiteral("tabel lapisan")));
        QStringList lines = form->Memo1->toPlainText().split('\n');
        QVERIFY2(lines.contains(QStringLiteral("  Kelas dari log tanah: tabel lapisan")),
                 qPrintable(lines.mid(0, 8).join('\n')));
        QVERIFY(lines.contains(QStringLiteral("  Kelas Situs         : SD - Tanah Sedang")));

        chooseClass(3);
        form->CBKelasSitusClick(3); // as the list reports a class chosen by hand
        QCOMPARE(note->text(), QStringLiteral("&Kelas"));
        lines = form->Memo1->toPlainText().split('\n');
        QVERIFY(lines.contains(
            QStringLiteral("  Kelas Situs         : SC - Tanah Keras, Batuan Lunak")));
        QVERIFY(!lines.contains(QStringLiteral("  Kelas dari log tanah: tabel lapisan")));
        // The sheet fills the tab named "TabSoil".
        QWidget* soilTab = form->findChild<QWidget*>(QStringLiteral("TabSoil"));
        QVERIFY(form->PageControl1->indexOf(soilTab) >= 0);
        QVERIFY(soilTab->isAncestorOf(form->soilSheet()));
    }

    void runForAllClasses() {
        open();
        chooseClass(0);
        form->btnHitungClick();
        // PGAm = FPGA x PGA differs by class: a run of all classes has none to show, and the
        // box says that it depends on the class.
        QVERIFY(!form->edPGA->text().isEmpty());
        QCOMPARE(form->edPGAm->text(), QString());
        QCOMPARE(form->edPGAm->placeholderText(), QStringLiteral("per kelas"));
        QCOMPARE(form->Memo1->toPlainText().count("  Kelas Situs"), 5);
        QCOMPARE(form->state().shownRun()->classes.size(), std::size_t{5});
        for (const ClassResult& result : form->state().shownRun()->classes)
            QVERIFY(result.record().Sds > 0);
    }

    // Official values typed in: the boxes become entries and the run reads them; unchecked, the
    // grid is used again. The site's texts only label the results.
    void enteredValues() {
        open();
        QVERIFY(!form->CBInputManual->isChecked());
        QCOMPARE(form->CBKategoriRisiko->currentText(), QString("-"));
        QVERIFY(!form->CBMCER->isChecked());
        chooseClass(4);
        form->btnHitungClick();
        const QString gridReport = form->Memo1->toPlainText();
        QCOMPARE(form->edKDS->text(), QString());
        QVERIFY(!gridReport.contains("Kategori Risiko"));

        QTest::mouseClick(form->CBInputManual, Qt::LeftButton);
        QVERIFY(form->CBInputManual->isChecked());
        for (QLineEdit* box : {form->edPGA, form->edSs, form->edS1, form->edTL})
            QVERIFY(!box->isReadOnly());
        QVERIFY(form->edPGAm->isReadOnly());
        const QString address = form->edURL->text();
        form->edPGA->clear();
        form->edSs->setText("1.5");
        form->edS1->setText("0.8");
        form->edTL->setText("12");
        form->EdBujur->clear();
        form->btnHitungClick();
        QCOMPARE(prompts->messages.size(), 1);
        const QString entered = form->Memo1->toPlainText();
        QVERIFY(entered.contains(kEnteredValuesNotice));
        QVERIFY(entered.contains("   PGA  = not given"));
        QVERIFY(entered.contains("   Ss   = 1.500000 g"));
        QVERIFY(entered.contains("  Bujur   / Longitude : \n"));
        QCOMPARE(form->edSs->text(), QString("1.5")); // as typed
        QCOMPARE(form->edPGAm->text(), QString());
        QCOMPARE(form->edURL->text(), address); // the map stays where it was

        // A value outside its range: one message; the report of the values before is cleared,
        // the values stay as typed.
        form->edS1->setText("2.5");
        form->btnHitungClick();
        QCOMPARE(
            prompts->messages.last(),
            QString("Nilai hazard harus berupa angka desimal dengan titik: 0.001 <= Ss <= 4 g, "
                    "0.001 <= S1 <= 2 g, 1 <= TL <= 20 s, dan 0 <= PGA <= 3 g atau dikosongkan."));
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        QCOMPARE(form->edS1->text(), QString("2.5"));
        // TL below Ts of the class (SD: Ts = 1.7 / 0.4 s): the words name both, as kevcalc's do,
        // in the window's language.
        form->edSs->setText("0.25");
        form->edS1->setText("1.0");
        form->edTL->setText("2");
        form->btnHitungClick();
        QCOMPARE(
            prompts->messages.last(),
            QString("TL (2 s) lebih kecil daripada Ts (4.25 s) kelas situs SD; spektrum desain "
                    "memerlukan TL >= Ts. Periksa nilai TL."));
        QVERIFY(form->Memo1->toPlainText().isEmpty());

        QTest::mouseClick(form->CBInputManual, Qt::LeftButton);
        for (QLineEdit* box : {form->edPGA, form->edSs, form->edS1, form->edTL})
            QVERIFY(box->isReadOnly());
        form->EdBujur->setText("106.8167");
        form->btnHitungClick();
        QCOMPARE(form->Memo1->toPlainText(), gridReport);
        QCOMPARE(form->edSs->text(), QString("0.9"));
    }

    // A risk category reruns and adds the design category; "MCER" redraws the chart with the
    // MCER curve, and without it the chart is as before.
    void riskCategoryAndMcerCurve() {
        open();
        chooseClass(4);
        form->btnHitungClick();
        const QString report = form->Memo1->toPlainText();
        const QImage chart = form->ImgRsg->bitmap();

        form->CBKategoriRisiko->setCurrentIndex(4);
        emit form->CBKategoriRisiko->activated(4);
        const QString withRisk = form->Memo1->toPlainText();
        QVERIFY(withRisk.startsWith(report.left(report.size() - 1)));
        QVERIFY(withRisk.contains("  Kategori Risiko     : IV\n"));
        QVERIFY(withRisk.contains("  Faktor Keutamaan Ie : 1.50\n"));
        QCOMPARE(form->edKDS->text(), QString("D"));
        QVERIFY(form->ImgRsg->bitmap() == chart);

        QTest::mouseClick(form->CBMCER, Qt::LeftButton);
        QVERIFY(form->CBMCER->isChecked());
        const QImage mcer = form->ImgRsg->bitmap();
        QVERIFY(mcer != chart);
        QTest::mouseClick(form->CBMCER, Qt::LeftButton);
        QVERIFY(form->ImgRsg->bitmap() == chart);

        form->CBKategoriRisiko->setCurrentIndex(0);
        emit form->CBKategoriRisiko->activated(0);
        QCOMPARE(form->Memo1->toPlainText(), report);
        QCOMPARE(form->edKDS->text(), QString());
    }

    // The chart the window shows, copies and saves names the demonstration grid below its
    // legend: ink in the band from below the legend's row (0.905 of the height, its text half
    // a line high) to the bottom, where nothing else is drawn.
    void chartCarriesTheGridsNotice() {
        open();
        chooseClass(4);
        form->btnHitungClick();
        const QImage chart = form->ImgRsg->bitmap();
        const qreal ratio = chart.devicePixelRatio();
        const int height = form->ImgRsg->chartSize().height();
        const int from = static_cast<int>((0.905 * height + 9) * ratio);
        int ink = 0;
        for (int y = from; y < chart.height(); ++y)
            for (int x = 0; x < chart.width(); ++x)
                if (qGray(chart.pixel(x, y)) < 128)
                    ++ink;
        QVERIFY2(ink > 50, qPrintable(QString::number(ink)));
    }

    void refusalsClearThePreviousResults() {
        open();
        chooseClass(4);
        form->btnHitungClick();
        const QString report = form->Memo1->toPlainText();
        const QImage chart = form->ImgRsg->bitmap();

        // SF chosen in the list: its note alone, no second message; the results of SD are
        // cleared. Asked for with "Hitung !", the run refuses it.
        form->CBKelasSitus->setCurrentIndex(6);
        emit form->CBKelasSitus->activated(6);
        QCOMPARE(prompts->messages.size(), 2);
        QVERIFY(prompts->messages[1].startsWith("Untuk Kelas Situs SF"));
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        QVERIFY(isBlank(form->ImgRsg->bitmap()));
        form->btnHitungClick();
        QCOMPARE(prompts->messages.size(), 3);
        QCOMPARE(prompts->messages[2], QString("Kelas F memerlukan Site Specific Analysis."));
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        QCOMPARE(form->edPGA->text(), QString());
        QVERIFY(isBlank(form->ImgRsg->bitmap()));
        chooseClass(4);
        form->btnHitungClick();
        QCOMPARE(form->Memo1->toPlainText(), report);
        QVERIFY(form->ImgRsg->bitmap() == chart);

        // An empty longitude: the map goes to the default place, then the message names the empty
        // box; the marked site stays the last one computed; its values are cleared.
        chooseClass(4);
        form->EdBujur->clear();
        form->btnHitungClick();
        QCOMPARE(prompts->messages.last(), QString("Kotak Bujur kosong: ketikkan nilainya."));
        QCOMPARE(form->WebBrowser1->requestedCentre(), std::optional(MapPoint{-6.95, 107.6167}));
        QCOMPARE(form->WebBrowser1->markedSite(), std::optional(MapPoint{-6.175, 106.8167}));
        QVERIFY(form->Memo1->toPlainText().isEmpty());
        QCOMPARE(form->edPGA->text(), QString());
    }

    void resizeRedrawsTheRunShown() {
        open();
        form->resize(900, 600);
        QTRY_VERIFY(isBlank(form->ImgRsg->bitmap())); // nothing computed yet
        chooseClass(4);
        form->btnHitungClick();
        form->resize(1000, 650);
        const QSize sheet = form->PageControl1->findChild<QStackedWidget*>()->size();
        QTRY_COMPARE(form->ImgRsg->bitmap().size(), sheet);
        QVERIFY(!isBlank(form->ImgRsg->bitmap()));

        // Clear Scr blanks the chart only; the next resize brings the chart back.
        form->btnClrscrClick();
        QVERIFY(isBlank(form->ImgRsg->bitmap()));
        QVERIFY(!form->Memo1->toPlainText().isEmpty());
        form->resize(950, 620);
        QTRY_VERIFY(!isBlank(form->ImgRsg->bitmap()));

        // After a run for all classes a resize draws the five curves again, as the run did.
        form->resize(1000, 650);
        chooseClass(0);
        form->btnHitungClick();
        const QImage all = form->ImgRsg->bitmap();
        form->resize(1000, 600);
        QTRY_VERIFY(form->ImgRsg->bitmap().size() != all.size());
        form->resize(1000, 650);
        QTRY_VERIFY(form->ImgRsg->bitmap() == all);

        // A refused request clears the chart, and a resize draws nothing of the run before.
        form->edTmax->setText("30");
        chooseClass(4);
        form->btnHitungClick();
        QCOMPARE(prompts->messages.last(),
                 QString("Tmax harus berupa angka di atas 0, sampai 20 detik."));
        QVERIFY(isBlank(form->ImgRsg->bitmap()));
        form->resize(1000, 600);
        form->resize(1000, 650);
        QTRY_COMPARE(form->ImgRsg->bitmap().size(), all.size());
        QVERIFY(isBlank(form->ImgRsg->bitmap()));
    }

    void typingInTheClassAndTmaxBoxes() {
        open();
        // Text that names no class selects none: all five are computed, and the box says so.
        form->CBKelasSitus->setEditText("SD - Tanah");
        form->btnHitungClick();
        QCOMPARE(form->Memo1->toPlainText().count("  Kelas Situs"), 5);
        QCOMPARE(form->CBKelasSitus->currentText(), QString("Semua"));
        // The entry's own text, in any letter case, names it.
        form->CBKelasSitus->setEditText("sd - tanah sedang");
        form->btnHitungClick();
        QCOMPARE(form->state().shownRun()->Kelas, 4);
        QCOMPARE(form->CBKelasSitus->currentText(), QString("SD - Tanah Sedang"));

        // The arrow keys in the Tmax box step it and run again, as the up-down arrows do.
        QTest::keyClick(form->edTmax, Qt::Key_Up);
        QCOMPARE(form->edTmax->text(), QString("7"));
        QCOMPARE(form->state().shownRun()->Tmax, 7.0);
        QTest::keyClick(form->edTmax, Qt::Key_Down);
        QTest::keyClick(form->edTmax, Qt::Key_Down);
        QCOMPARE(form->state().shownRun()->Tmax, 5.0);
        // Below 1 s is typed, not stepped.
        form->edTmax->setText("0.5");
        form->btnHitungClick();
        QCOMPARE(form->state().shownRun()->Tmax, 0.5);
    }

    // Enter in a box of the run's input calculates, as "Hitung !" does.
    void enterCalculates() {
        open();
        chooseClass(4);
        form->CBInputManual->setChecked(true); // the hazard boxes take entries
        form->edSs->setText("1.5");
        form->edS1->setText("0.8");
        form->edTL->setText("12");
        int Tmax = 2;
        for (QLineEdit* box : {form->EdBujur, form->EdLintang, form->edTmax, form->edPGA,
                               form->edSs, form->edS1, form->edTL}) {
            form->edTmax->setText(QString::number(Tmax));
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY2(form->state().shownRun() && form->state().shownRun()->Tmax == Tmax,
                     qPrintable(box->objectName()));
            ++Tmax;
        }
        QCOMPARE(prompts->messages.size(), 1);
    }

    void upDownStepsTmaxAndReruns() {
        open();
        chooseClass(4);
        form->UDTmax->step(UpDown::Button::Up);
        QCOMPARE(form->edTmax->text(), QString("7"));
        QCOMPARE(form->state().shownRun()->Tmax, 7.0);
        QVERIFY(form->Memo1->toPlainText().contains("       7.000"));

        // The arrows step from the number shown, whole or not, to the next whole second, within
        // 1 to 20 s; where the range leaves no step that way, the number stays.
        using enum UpDown::Button;
        struct Step {
            const char* shown;
            UpDown::Button button;
            const char* after;
        };
        const Step steps[] = {
            {"0.5", Up, "1"}, {"6.5", Up, "7"},   {"6.5", Down, "6"},   {" 3 ", Up, "4"},
            {"6", Down, "5"}, {"abc", Up, "6"},   {"0.5", Down, "0.5"}, {"1", Down, "1"},
            {"20", Up, "20"}, {"25", Down, "20"}, {"19.99", Up, "20"},
        };
        for (const Step& step : steps) {
            form->edTmax->setText(step.shown);
            form->UDTmax->step(step.button);
            QCOMPARE(form->edTmax->text(), QString(step.after));
        }
        QCOMPARE(form->state().shownRun()->Tmax, 20.0);
    }

    void saveReportAndChart() {
        open();
        chooseClass(4);
        form->btnHitungClick();
        form->Memo1->appendPlainText("edited by hand");
        const QString dir = QString::fromStdString(data->dir.path().string());
        prompts->answers = {dir + "/report", dir + "/chart"};
        form->btnSaveClick();
        QCOMPARE(prompts->requests.size(), 2);
        // A name from the class, as the site has no place, in the documents folder (the home
        // folder without one); the chart as PNG.
        const QFileInfo firstReport(prompts->requests[0].proposedName);
        QCOMPARE(firstReport.fileName(), QString("KEV2021-SD.TXT"));
        QVERIFY(firstReport.absolutePath().startsWith(QDir::homePath()));
        QCOMPARE(prompts->requests[1].proposedName, firstReport.absolutePath() + "/KEV2021-SD.png");
        QCOMPARE(prompts->requests[1].selectedFilter, prompts->requests[1].filters[3]);
        const QString text = sheetText(dir + "/report.TXT");
        QVERIFY(text.startsWith("Tarvelin 2021\r\n"));
        QVERIFY(text.contains("edited by hand"));
        QVERIFY(!text.contains(QRegularExpression("[^\r]\n")));
        QFile png(dir + "/chart.png");
        QVERIFY(png.open(QIODevice::ReadOnly));
        QVERIFY(png.read(4) == QByteArray("\x89PNG", 4));
        QCOMPARE(QImage(dir + "/chart.png").size(), form->ImgRsg->bitmap().size());

        // The dialogs open in the folder saved into last for their kind. Cancelling the report
        // still offers the picture; a JPEG name gets a JPEG file.
        prompts->answers = {QString(), dir + "/chart.jpg"};
        form->btnSaveClick();
        QCOMPARE(prompts->requests[2].proposedName, dir + "/KEV2021-SD.TXT");
        QCOMPARE(prompts->requests[3].proposedName, dir + "/KEV2021-SD.png");
        QFile jpeg(dir + "/chart.jpg");
        QVERIFY(jpeg.open(QIODevice::ReadOnly));
        QVERIFY(jpeg.read(2) == QByteArray("\xFF\xD8", 2));
        QCOMPARE(QImage(dir + "/chart.jpg").size(), form->ImgRsg->bitmap().size());

        // A report that cannot be written: the system's text, and no picture dialog.
        prompts->answers = {dir + "/no-such-folder/report.txt"};
        const auto asked = prompts->requests.size();
        form->btnSaveClick();
        QCOMPARE(prompts->requests.size(), asked + 1);
        QVERIFY(prompts->messages.last().contains("no-such-folder"));

        // A read-only report is refused and kept; a link to a picture keeps linking to it.
        test::writeFile(data->dir / "kept.TXT", "kept");
        std::filesystem::permissions(data->dir / "kept.TXT", std::filesystem::perms::owner_read);
        std::filesystem::create_symlink("chart.png", data->dir / "link.png");
        prompts->answers = {dir + "/kept.TXT", dir + "/link.png"};
        form->btnSaveClick();
        QVERIFY(prompts->messages.last().contains("kept.TXT: Permission denied"));
        QCOMPARE(test::readFile(data->dir / "kept.TXT"), std::string("kept"));
        prompts->answers = {QString(), dir + "/link.png"};
        QFile::remove(dir + "/chart.png");
        form->btnSaveClick();
        QVERIFY(std::filesystem::is_symlink(data->dir / "link.png"));
        QCOMPARE(QImage(dir + "/chart.png").size(), form->ImgRsg->bitmap().size());
    }

    void saveBeforeAnyRun() {
        open();
        const QString dir = QString::fromStdString(data->dir.path().string());
        prompts->answers = {dir + "/empty.txt", dir + "/blank.bmp"};
        form->btnSaveClick();
        QCOMPARE(QFile(dir + "/empty.txt").size(), 0);
        const QImage blank(dir + "/blank.bmp");
        QCOMPARE(blank.size(), form->ImgRsg->bitmap().size());
        QVERIFY(isBlank(blank.convertToFormat(QImage::Format_RGB32)));
    }

    void copyChartToClipboard() {
        open();
        chooseClass(4);
        form->btnHitungClick();
        form->showSheet(u"TabSpektra");
        form->ImgRsg->CopytoClipboard1->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), form->ImgRsg->bitmap().size());
        QVERIFY(copied.convertToFormat(QImage::Format_RGB32) == form->ImgRsg->bitmap());
    }

    void theFilesToHandIn() {
        open();
        const QString dir = QString::fromStdString(data->dir.path().string());
        // Nothing computed: nothing to save, and no dialog.
        form->SavePdf1Click();
        form->SaveSpectrum1Click();
        QCOMPARE(prompts->messages.size(), 3);
        QVERIFY(prompts->messages.last().startsWith("Belum ada yang dapat disimpan"));
        QVERIFY(prompts->requests.isEmpty());

        // Both saves are in the chart's menu and in the menu at the end of "Save Graph and Text".
        for (const QList<QAction*>& menu :
             {form->ImgRsg->PopupMenu1->actions(), form->btnSaveMore->actions()}) {
            QVERIFY(menu.contains(form->ImgRsg->SavePdf1));
            QVERIFY(menu.contains(form->ImgRsg->SaveSpectrum1));
        }
        QCOMPARE(form->ImgRsg->SavePdf1->text(), QString("Simpan PDF\u2026"));
        QCOMPARE(form->ImgRsg->SaveSpectrum1->text(), QString("Simpan spektrum\u2026"));
        QVERIFY(form->btnSave->geometry().contains(form->btnSaveMore->geometry()));

        chooseClass(4);
        form->btnHitungClick();
        prompts->answers = {dir + "/report"};
        form->ImgRsg->SavePdf1->trigger();
        // Nothing saved yet: the documents folder (the home folder without one), and a name from
        // the class, as the site has no place.
        const QFileInfo firstPdf(prompts->requests.last().proposedName);
        QCOMPARE(firstPdf.fileName(), QString("KEV2021-SD.pdf"));
        QCOMPARE(prompts->requests.last().folder, firstPdf.absolutePath());
        QVERIFY(firstPdf.absolutePath().startsWith(QDir::homePath()));
        QString failure;
        const QString pdfText =
            QString::fromUtf8(test::toolOutput("pdftotext", {dir + "/report.pdf", "-"}, &failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(pdfText.contains("Kelas Situs SD - Tanah Sedang"));
        QVERIFY(pdfText.contains("0.684000"));
        prompts->answers = {dir + "/no-such-folder/report.pdf"};
        form->ImgRsg->SavePdf1->trigger();
        QCOMPARE(prompts->requests.last().proposedName, dir + "/KEV2021-SD.pdf");
        QVERIFY(prompts->messages.last().contains("no-such-folder"));

        // The spectrum of the class shown, in the format of the file type chosen.
        const RunResult& sd = *form->state().shownRun();
        prompts->answers = {dir + "/sd", dir + "/plain.txt"};
        form->SaveSpectrum1Click();
        const SaveDialogRequest spectrumRequest = prompts->requests.last();
        QCOMPARE(spectrumRequest.filters.size(), 4);
        // Each kind of file has its folder: no spectrum has been saved yet.
        QCOMPARE(spectrumRequest.proposedName, firstPdf.absolutePath() + "/KEV2021-SD.txt");
        QCOMPARE(spectrumRequest.folder, firstPdf.absolutePath());
        prompts->filterAnswers = {spectrumRequest.filters[1]};
        form->ImgRsg->SaveSpectrum1->trigger();
        const std::string csi = test::readFile(data->dir / "sd.txt");
        QCOMPARE(csi, spectrumFileText(form->state().labels(), sd.classes.front()));
        const std::string plain = test::readFile(data->dir / "plain.txt");
        QVERIFY(plain.starts_with("0.0000 0.273600\r\n"));
        QVERIFY(plain.find('$') == std::string::npos);
        // The MCER curve, offered by the same save: 1.5 times the design curve.
        prompts->answers = {dir + "/mcer.txt"};
        prompts->filterAnswers = {spectrumRequest.filters[2]};
        form->SaveSpectrum1Click();
        QCOMPARE(test::readFile(data->dir / "mcer.txt"),
                 spectrumFileText(form->state().labels(), mcerSpectrumCurve(sd.classes.front()),
                                  SpectrumFormat::Csi));
        QVERIFY(test::readFile(data->dir / "mcer.txt").starts_with("$ MCER response spectrum"));

        // All classes: a file each, named by class; none under the name chosen.
        chooseClass(0);
        form->btnHitungClick();
        prompts->answers = {dir + "/all.txt"};
        form->SaveSpectrum1Click();
        QVERIFY(prompts->requests.last().title.contains("satu berkas per kelas"));
        QVERIFY(!QFile::exists(dir + "/all.txt"));
        for (int Kelas = kClassSA; Kelas <= kClassSE; ++Kelas) {
            const std::string file =
                test::readFile(data->dir / ("all-" + std::string(siteClass(Kelas).code) + ".txt"));
            QVERIFY2(file.find("$ Site class: " + std::string(siteClass(Kelas).item) + "\r\n") !=
                         std::string::npos,
                     siteClass(Kelas).code.data());
        }
    }

    void chartAsADrawing() {
        open();
        chooseClass(4);
        form->btnHitungClick();
        const QString dir = QString::fromStdString(data->dir.path().string());
        const SaveDialogRequest picture = [&] {
            prompts->answers = {QString()};
            form->btnSaveClick();
            return prompts->requests.last();
        }();
        QVERIFY(picture.filters.last().contains("*.svg"));
        QVERIFY(picture.filters.first().contains("*.svg"));
        // A name without extension under the SVG type is an SVG drawing of the chart shown.
        for (const char* name : {"chart", "blank"}) {
            prompts->answers = {QString(), dir + "/" + name};
            prompts->filterAnswers = {QString(), picture.filters.last()};
            form->btnSaveClick();
            QFile file(dir + "/" + name + ".svg");
            QVERIFY(file.open(QIODevice::ReadOnly));
            bool wellFormed = false;
            const std::vector<test::SvgLine> lines = test::svgLines(file.readAll(), wellFormed);
            QVERIFY(wellFormed);
            const bool curve = std::any_of(lines.begin(), lines.end(), [](const auto& line) {
                return line.stroke == "#ff8c00" && line.points.size() > 100;
            });
            QCOMPARE(curve, QString(name) == "chart");
            // After Clear Scr the drawing is as blank as the picture.
            form->btnClrscrClick();
        }
    }

    // The window's picture and PDF, and kevcalc's, of the same run from the shipped data.
    void windowAndKevcalcDrawTheSame_data() {
        QTest::addColumn<int>("classIndex");
        QTest::addColumn<QString>("kevcalcClass");
        QTest::newRow("SE") << 5 << "SE";
        QTest::newRow("all classes") << 0 << "all";
    }
    void windowAndKevcalcDrawTheSame() {
#ifndef KEV_KEVCALC
        QSKIP("kevcalc is not built");
#else
        QFETCH(int, classIndex);
        QFETCH(QString, kevcalcClass);
        StartupConfig config;
        config.dataDir = KEV_PROGRAM_DIR;
        config.withBrowser = false;
        prompts = std::make_unique<test::ScriptedPrompts>();
        form = std::make_unique<TForm1>(config, *prompts);
        QCOMPARE(form->FormCreate(), 0);
        form->ImgRsg->setPixelRatio(1);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_COMPARE(prompts->messages.size(), 1);
        // The chart sheet at 855 x 520, kevcalc's default size: the window a little lower than
        // its opening size, which the rows below Tmax need.
        const auto sheet = [&] { return form->PageControl1->findChild<QStackedWidget*>()->size(); };
        form->setMinimumSize(QSize());
        form->resize(form->size() + QSize(855, 520) - sheet());
        QTRY_COMPARE(sheet(), QSize(855, 520));
        chooseClass(classIndex);
        form->btnHitungClick();
        QCOMPARE(form->ImgRsg->bitmap().size(), QSize(855, 520));

        const test::TempDir dir;
        const QString path = QString::fromStdString(dir.path().string());
        prompts->answers = {QString(), path + "/window.png"};
        form->btnSaveClick();
        prompts->answers = {path + "/window.pdf"};
        form->SavePdf1Click();
        QString failure;
        test::toolOutput(KEV_KEVCALC,
                         {"--lon", "106.8167", "--lat", "-6.1750", "--class", kevcalcClass,
                          "--tmax", "6", "--chart", path + "/kevcalc.png", "--pdf",
                          path + "/kevcalc.pdf", "--data", KEV_PROGRAM_DIR},
                         &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        const QImage window = QImage(path + "/window.png").convertToFormat(QImage::Format_RGB32);
        const QImage kevcalc = QImage(path + "/kevcalc.png").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(kevcalc.size(), QSize(855, 520));
        int differing = 0;
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x)
                differing += window.pixel(x, y) != kevcalc.pixel(x, y);
        QCOMPARE(differing, 0);
        QVERIFY(!isBlank(window));

        // The same report, but for the date at the foot, which a run at midnight may change.
        const auto pdfText = [&](const QString& pdf) {
            QStringList lines =
                QString::fromUtf8(test::toolOutput("pdftotext", {pdf, "-"})).split('\n');
            lines.removeIf([](const QString& line) { return line.startsWith("KEV2021 "); });
            return lines;
        };
        const QStringList windowReport = pdfText(path + "/window.pdf");
        QVERIFY(windowReport.size() > 100);
        QCOMPARE(pdfText(path + "/kevcalc.pdf"), windowReport);
#endif
    }

    void choosingAPlace() {
        open();
        form->EdBujur->setText("100");
        form->CBLokasiClick(0); // "Input Pemakai" changes nothing
        QCOMPARE(form->EdBujur->text(), QString("100"));
        QCOMPARE(form->shownSheet(), QString("TabSpektra"));

        form->CBLokasi->setCurrentIndex(1);
        emit form->CBLokasi->activated(1);
        QCOMPARE(form->EdBujur->text(), QString("106.8451"));
        QCOMPARE(form->EdLintang->text(), QString(" -6.2146"));
        QCOMPARE(form->shownSheet(), QString("TabLokasi"));
        // The offline map shows the place; the address bar keeps its text.
        QCOMPARE(form->WebBrowser1->requestedCentre(), std::optional(MapPoint{-6.2146, 106.8451}));
        QCOMPARE(form->edURL->text(),
                 QString("kevmap://map/offline/index.html?view=-6.175,106.8167,8"));

        // Browse: the boxes' point, while another sheet stays shown; boxes that hold no point
        // leave the map where it is.
        form->showSheet(u"TabResult");
        form->EdBujur->setText(" 107.6 ");
        form->btnBrowseClick();
        QCOMPARE(form->WebBrowser1->requestedCentre(), std::optional(MapPoint{-6.2146, 107.6}));
        QCOMPARE(form->shownSheet(), QString("TabResult"));
        form->EdBujur->clear();
        form->btnBrowseClick();
        QCOMPARE(form->WebBrowser1->requestedCentre(), std::optional(MapPoint{-6.2146, 107.6}));

        // A run reports the chosen place by its list text.
        form->EdBujur->setText("106.8167");
        form->EdLintang->setText("-6.1750");
        chooseClass(4);
        form->btnHitungClick();
        QVERIFY(form->Memo1->toPlainText().contains("  Nama Kota           : DKI Jakarta (P)"));
    }

    // A place's name goes with its point only: a coordinate typed over it leaves the site
    // without a name, in the report and in every file drawn from the run's labels.
    void aTypedCoordinateTakesThePlaceNameAway() {
        open();
        chooseClass(4);
        for (QLineEdit* box : {form->EdBujur, form->EdLintang}) {
            form->CBLokasi->setCurrentIndex(1);
            emit form->CBLokasi->activated(1);
            form->btnHitungClick();
            QCOMPARE(form->state().labels().placeText, std::string("DKI Jakarta (P)"));
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, box == form->EdBujur ? "106.8167" : "-6.1750");
            QCOMPARE(form->CBLokasi->currentIndex(), -1);
            QVERIFY(form->CBLokasi->currentText().isEmpty());
            QTest::mouseClick(form->btnHitung, Qt::LeftButton);
            QVERIFY(form->Memo1->toPlainText().contains("  Nama Kota           : \n"));
            QVERIFY(form->state().labels().placeText.empty());
        }
        // A point written by the program, not typed, keeps the name: the place's own.
        form->CBLokasi->setCurrentIndex(2);
        emit form->CBLokasi->activated(2);
        QCOMPARE(form->CBLokasi->currentText(), QString("Bogor (B)"));
        QCOMPARE(form->EdBujur->text(), QString("106.8000"));
        // Typing a name again after the point completes and takes the place's point.
        form->EdBujur->setFocus();
        QTest::keyClick(form->EdBujur, Qt::Key_Backspace);
        QVERIFY(form->CBLokasi->currentText().isEmpty());
        QTest::keyClicks(form->CBLokasi->lineEdit(), "dki");
        QCOMPARE(form->CBLokasi->currentText(), QString("DKI Jakarta (P)"));
        QCOMPARE(form->EdBujur->text(), QString("106.8451"));
    }

    // Places of one name are told apart in the list by their points; a run names the place
    // by its own name.
    void placesOfOneNameAreToldApart() {
        test::writeFile(data->dir / kPlaceFileName, "id,namakota,kategori,bujur,lintang\r\n"
                                                    "1,Kampung Baru,Desa,106.8123,-6.1712\r\n"
                                                    "2,Bogor,Kabupaten,106.8,-6.6\r\n"
                                                    "3,Kampung Baru,Desa,106.85,-6.15\r\n");
        data->config.placeSum = loadPlaceTable(data->dir.path(), 0).sum;
        open();
        QCOMPARE(form->CBLokasi->count(), 4);
        QCOMPARE(form->CBLokasi->itemText(1), QString("Kampung Baru [106.81, -6.17]"));
        QCOMPARE(form->CBLokasi->itemText(2), QString("Bogor (B)"));
        QCOMPARE(form->CBLokasi->itemText(3), QString("Kampung Baru [106.85, -6.15]"));
        chooseClass(4);
        form->CBLokasi->setCurrentIndex(3);
        emit form->CBLokasi->activated(3);
        QCOMPARE(form->EdBujur->text(), QString("106.8500"));
        form->btnHitungClick();
        QVERIFY(form->Memo1->toPlainText().contains("  Nama Kota           : Kampung Baru\n"));
        QCOMPARE(form->state().labels().placeText, std::string("Kampung Baru"));
        // Typed text that no entry holds is the name as typed.
        form->CBLokasi->lineEdit()->setText("Kampung Baru [106.85");
        form->btnHitungClick();
        QCOMPARE(form->state().labels().placeText, std::string("Kampung Baru [106.85"));
    }

    void withAKeyTheMapServiceAsBefore() {
        data->config.mapKey = "key";
        open();
        QCOMPARE(form->WebBrowser1->lastAddress().toString(),
                 QString("https://www.google.com/maps/@-6.1750,106.8167,8z"));

        // Choosing a place does not move the map.
        const QUrl before = form->WebBrowser1->lastAddress();
        form->CBLokasi->setCurrentIndex(1);
        emit form->CBLokasi->activated(1);
        QCOMPARE(form->shownSheet(), QString("TabLokasi"));
        QCOMPARE(form->WebBrowser1->lastAddress(), before);

        // Browse: the boxes' texts as they stand, the blank included; the bar keeps its text.
        form->showSheet(u"TabResult");
        form->btnBrowseClick();
        QCOMPARE(form->WebBrowser1->lastAddress().path(), QString("/maps/@ -6.2146,106.8451,8z"));
        QCOMPARE(form->edURL->text(), QString("https://www.google.com/maps/@-6.1750,106.8167,8z"));
        QCOMPARE(form->shownSheet(), QString("TabResult"));
        form->EdBujur->clear();
        form->EdLintang->clear();
        form->btnBrowseClick();
        QCOMPARE(form->WebBrowser1->lastAddress().path(), QString("/maps/@,,8z"));

        // A run writes the site's address into the bar and goes there; without a longitude, to
        // the default place. The offline map is never asked for.
        form->EdBujur->setText("106.8167");
        form->EdLintang->setText(" -6.1750");
        chooseClass(4);
        form->btnHitungClick();
        QCOMPARE(form->edURL->text(), QString("https://www.google.com/maps/@-6.1750,106.8167,8z"));
        QCOMPARE(form->WebBrowser1->lastAddress().toString(), form->edURL->text());
        form->EdBujur->clear();
        form->btnHitungClick();
        QCOMPARE(form->edURL->text(), QString("https://www.google.com/maps/@-6.9500,107.6167,8z"));
        QVERIFY(!form->WebBrowser1->requestedCentre());
    }

    void typingCompletesToTheFirstMatchingPlace() {
        open();
        form->CBLokasi->setFocus();
        QTest::keyClicks(form->CBLokasi->lineEdit(), "bo");
        QCOMPARE(form->CBLokasi->currentIndex(), 2);
        QCOMPARE(form->CBLokasi->currentText(), QString("Bogor (B)"));
        QCOMPARE(form->EdBujur->text(), QString("106.8000"));
        QCOMPARE(form->EdLintang->text(), QString(" -6.6000"));

        // Text that begins no entry fills nothing and becomes the name the report shows.
        form->EdBujur->setText("106.8167");
        form->EdLintang->setText("-6.1750");
        form->CBLokasi->lineEdit()->clear();
        QTest::keyClicks(form->CBLokasi->lineEdit(), "Kampung Baru");
        QCOMPARE(form->EdBujur->text(), QString("106.8167"));
        QCOMPARE(form->CBLokasi->currentText(), QString("Kampung Baru"));
    }

    void addressBar() {
        open();
        form->edURL->setText("about:blank#typed");
        QTest::keyClick(form->edURL, Qt::Key_Return);
        QVERIFY(form->WebBrowser1->lastAddress().toString() != QString("about:blank#typed"));
        QTest::mouseClick(form->btnURL, Qt::LeftButton);
        QCOMPARE(form->WebBrowser1->lastAddress().toString(), QString("about:blank#typed"));
    }

    void placeListExport() {
        open();
        test::writeFile(data->dir / kExportInputName, "1,Jakarta,106.8167,-6.175\n");
        form->btnConvertClick();
        QCOMPARE(QString::fromStdString(test::readFile(data->dir / kExportOutputName)),
                 QString("   '  1,Jakarta             ,  106.816700,   -6.175000',\r\n"));
        std::filesystem::remove(data->dir / kExportInputName);
        form->btnConvertClick();
        QVERIFY(prompts->messages.last().contains(kExportInputName));
    }

    // Chromium refuses to run as root with its sandbox on, and the process would end without a
    // word: the program says why and how to start it, before it shows anything.
    void asRootWithoutTheSandboxSwitchTheProgramSaysHowToStart() {
#ifndef KEV_WINDOW_PROGRAM
        QSKIP("KEV2021 is not built");
#else
        if (geteuid() != 0)
            QSKIP("only as root");
        for (const bool disabled : {false, true}) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove("QTWEBENGINE_CHROMIUM_FLAGS");
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            if (disabled)
                environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
            else
                environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
            QProcess window;
            window.setProcessEnvironment(environment);
            window.start(KEV_WINDOW_PROGRAM, {"--check", "--data", KEV_PROGRAM_DIR});
            QVERIFY(window.waitForFinished(60000));
            const QString said = QString::fromLocal8Bit(window.readAllStandardError());
            const bool told = said.contains("started as root") &&
                              said.contains("QTWEBENGINE_DISABLE_SANDBOX=1 KEV2021");
            QCOMPARE(told, !disabled);
            QCOMPARE(window.exitCode(), disabled ? 0 : 1);
        }
#endif
    }

    void informationSheets() {
        open();
        QVERIFY(form->Memo2->toPlainText().startsWith("Tarvelin 2021\n"));
        // The credits name the face the chart is really drawn in here.
        const QString face = QFontInfo(QtCanvas::font(8, false)).family();
        QVERIFY2(form->Memo2->toPlainText().contains("Huruf pada gambar: " + face + " di komputer"),
                 qPrintable(face));
        QVERIFY(
            form->Memo3->toPlainText().startsWith("Important Links:\n\n1. Peta Sumber Gempa 2017"));
        // Each logo is read at twice the size of its place, not at its full drawn size.
        for (const QLabel* logo : {form->Image7, form->Image11})
            QCOMPARE(logo->pixmap().size(), logo->size() * 2);
        // The right logo tells the version, the licence and the data sources; no web address.
        QTest::mouseClick(form->Image11, Qt::LeftButton);
        QVERIFY(prompts->messages.last().startsWith(QStringLiteral("KEV2021 ") + kVersion));
        QVERIFY(prompts->messages.last().contains("Data sources:"));
        QVERIFY(!form->Memo2->toPlainText().contains("http"));
        auto* pga = form->findChild<LazyPicture*>("Image1");
        QVERIFY(pga);
        QVERIFY(pga->picture().isNull()); // not decoded before its sheet is shown
        for (int i = 0; i < form->PageControl1->count(); ++i) {
            form->PageControl1->setCurrentIndex(i);
            QCoreApplication::processEvents();
        }
        for (const char* name :
             {"Image1", "Image2", "Image3", "Image4", "Image5", "Image6", "Image8"}) {
            auto* picture = form->findChild<LazyPicture*>(name);
            QVERIFY2(picture && !picture->picture().isNull(), name);
        }
        // A map fills its sheet and follows the window's size.
        form->showSheet(u"TabMCEG");
        const QSize sheet = form->PageControl1->findChild<QStackedWidget*>()->size();
        QCOMPARE(pga->size(), sheet);
        form->resize(form->size() + QSize(120, 80));
        QTRY_COMPARE(pga->size(), sheet + QSize(120, 80));
        // An edit of the credits stays; nothing restores it.
        form->Memo2->appendPlainText("typed by the user");
        form->showSheet(u"TabSheet1");
        QVERIFY(form->Memo2->toPlainText().endsWith("typed by the user"));
    }

    // The chart's worked example, on real pixels: an 855 x 520 bitmap, Tmax 6 s, Samax 0.8 g.
    void chartPixels() {
        QImage image(855, 520, QImage::Format_RGB32);
        image.fill(Qt::white);
        CanvasState state;
        const test::WorkedChart worked;
        {
            QtCanvas canvas(image, state);
            drawChartPass(canvas, worked.pass);
        }
        const QRgb black = qRgb(0, 0, 0);
        const QRgb grey = qRgb(192, 192, 192);
        // The frame from (85, 52) to (770, 416). The grid lines at 0 and 0.80 g and at 0 and 6 s
        // lie on its edges and are drawn after it, all but its top-right corner.
        QCOMPARE(image.pixel(770, 52), black);
        QCOMPARE(image.pixel(400, 52), grey);
        QCOMPARE(image.pixel(400, 416), grey);
        QCOMPARE(image.pixel(85, 300), grey);
        QCOMPARE(image.pixel(770, 300), grey);
        QCOMPARE(image.pixel(400, 51), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(400, 53), qRgb(255, 255, 255));
        // Acceleration grid lines at y = 325 and 143, period grid at X(2) = 313.
        QCOMPARE(image.pixel(700, 325), grey);
        QCOMPARE(image.pixel(700, 143), grey);
        QCOMPARE(image.pixel(313, 200), grey);
        // The Sds marker at Y(0.72) = 88.
        QCOMPARE(image.pixel(700, 88), qRgb(192, 220, 192));
        // The SD swatch, the legend's only entry, on y = 471 from x = 102, in dark orange.
        QCOMPARE(image.pixel(120, 471), qRgb(255, 140, 0));
        // The curve reaches (X(1), Y(0.72)) = (199, 88).
        QCOMPARE(image.pixel(198, 88), qRgb(255, 140, 0));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    TForm1Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "TForm1Test.moc"
