// The window's soil log, lateral forces and records sheets are made when first needed: none at
// the start, each when it is first shown or asked for, in the language of the moment and holding
// what it would hold had it been made at the start (the run shown, a job's building), connected
// to the job's mark of unsaved changes. Runs offscreen; the web map's engine is left out.
#include "MotionSuites.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "app/GroundMotionSheet.h"
#include "app/LateralForceSheet.h"
#include "app/SoilSheet.h"
#include "app/TForm1.h"
#include "app/WindowLanguage.h"
#include "data/DataFiles.h"
#include "data/FileIO.h"
#include "results/Job.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace kev;

namespace {

// A building of two levels as the sheet writes its table: "1" at 4 m of 1000 kN, "2" at 8 m of
// 1200.5 kN; system B.4 in X, Y as X; a modal base shear of 150 kN in X; Ta from the stories.
BuildingTexts twoLevels() {
    BuildingTexts building;
    building.name = "gedung.csv";
    building.levels = "level,elevation,weight\n1,4,1000\n2,8,1200.5\n";
    building.systemX = "B.4";
    building.rsaShearX = "150";
    building.taFromStories = true;
    return building;
}

} // namespace

class LazySheetWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::WindowData> data;
    std::unique_ptr<test::ScriptedPrompts> prompts;
    std::unique_ptr<TForm1> form;

    void open(bool shown) {
        prompts = std::make_unique<test::ScriptedPrompts>();
        form = std::make_unique<TForm1>(data->config, *prompts);
        QCOMPARE(form->FormCreate(), 0);
        if (!shown)
            return;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_COMPARE(prompts->messages.size(), 1); // the opening note
        prompts->messages.clear();
    }
    template <class Sheet> int made() const {
        return static_cast<int>(form->findChildren<Sheet*>().size());
    }
    QWidget* tab(const char* name) const {
        return form->findChild<QWidget*>(QString::fromLatin1(name));
    }
    void speak(Language language) {
        QVERIFY(setWindowLanguage(language));
        QCoreApplication::processEvents();
    }

private slots:
    void init() { data = std::make_unique<test::WindowData>(); }
    void cleanup() {
        form.reset();
        prompts.reset();
        data.reset();
        setWindowLanguage(Language::Indonesian);
        QCoreApplication::processEvents();
    }

    // The tabs are all there from the start, in their order and with their captions; the three
    // sheets behind the last ones are made one by one as they are needed.
    void eachSheetIsMadeWhenFirstNeeded() {
        open(false);
        QStringList names;
        for (int i = 0; i < form->PageControl1->count(); ++i)
            names << form->PageControl1->widget(i)->objectName();
        QCOMPARE(names,
                 (QStringList{"TabLokasi", "TabMCEG", "TabMCERSS", "TabMCERS1", "TabCRS", "TabCR1",
                              "TabTL", "TabSpektra", "TabResult", "TabFromula", "TabSheet1",
                              "TabResource", "TabSoil", "TabForces", "TabMotions"}));
        QCOMPARE(form->PageControl1->tabText(12), QStringLiteral("Klasifikasi Situs"));
        QCOMPARE(form->PageControl1->tabText(13), QStringLiteral("Gaya Lateral"));
        QCOMPARE(form->PageControl1->tabText(14), QStringLiteral("Rekaman Gempa"));
        QCOMPARE(made<SoilSheet>() + made<LateralForceSheet>() + made<GroundMotionSheet>(), 0);

        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->shownSheet(), QStringLiteral("TabSpektra"));
        QCOMPARE(made<SoilSheet>() + made<LateralForceSheet>() + made<GroundMotionSheet>(), 0);

        // Shown: that sheet alone is made, shown at once and filling its tab.
        form->showSheet(u"TabSoil");
        QCOMPARE(made<SoilSheet>(), 1);
        QCOMPARE(made<LateralForceSheet>() + made<GroundMotionSheet>(), 0);
        SoilSheet* soil = form->findChild<SoilSheet*>();
        QCOMPARE(form->soilSheet(), soil);
        QVERIFY(tab("TabSoil")->isAncestorOf(soil));
        QVERIFY(soil->isVisible());
        QCOMPARE(soil->geometry(), tab("TabSoil")->rect());
        // Its class reaches the window's class box.
        soil->SoilTable->setItem(0, 0, new QTableWidgetItem(QStringLiteral("30")));
        soil->SoilTable->setItem(0, 1, new QTableWidgetItem(QStringLiteral("300"))); // vs: SD
        QTest::mouseClick(soil->btnSoilUse, Qt::LeftButton);
        QCOMPARE(form->CBKelasSitus->currentIndex(), 4);

        // Asked for while its tab is hidden, after a change of language: made in that language,
        // once; the tab of a sheet not made follows the language too.
        speak(Language::English);
        QCOMPARE(form->PageControl1->tabText(13), QStringLiteral("Lateral Forces"));
        GroundMotionSheet* motions = form->motionSheet();
        QCOMPARE(motions->btnMotionRun->text(), QStringLiteral("Calculate"));
        QCOMPARE(form->motionSheet(), motions);
        QCOMPARE(made<GroundMotionSheet>(), 1);
        QCOMPARE(made<LateralForceSheet>(), 0);
        QCOMPARE(form->shownSheet(), QStringLiteral("TabSoil"));
        // Its tab shown later: it fills the tab at once.
        form->showSheet(u"TabMotions");
        QVERIFY(motions->isVisible());
        QCOMPARE(motions->geometry(), tab("TabMotions")->rect());
    }

    // A job with a building opened into a window whose forces sheet was never shown: the sheet
    // holds the building, the job the window keeps and saves again is the job opened, and the
    // sheets made later mark their changes as the job's.
    void aJobsBuildingComesBackFromASheetNeverShown() {
        Job job;
        job.site = SiteTexts{"106.8167", "-6.1750", "8", "Jakarta", 4};
        job.site.building = twoLevels();
        job.gridName = data->config.gridIdentity.name;
        job.gridDigest = data->config.gridIdentity.digestHex;
        const std::string file = (data->dir / "gedung.kevjob").string();
        std::string error;
        QCOMPARE(writeOutputFile(file, jobFileText(job), error), WriteStatus::Written);

        open(true);
        QVERIFY(form->openJob(QString::fromStdString(file)));
        QVERIFY(prompts->messages.isEmpty());
        // Only the sheet that holds something of the job is made.
        QCOMPARE(made<LateralForceSheet>(), 1);
        QCOMPARE(made<SoilSheet>() + made<GroundMotionSheet>(), 0);
        QCOMPARE(form->forceSheet()->ForceLevels->item(1, 2)->text(), QStringLiteral("1200.5"));
        QVERIFY(!form->jobModified());

        const QString again = QString::fromStdString((data->dir / "lagi.kevjob").string());
        prompts->answers << again;
        form->SaveProject1->trigger();
        std::string text;
        QVERIFY(readDataFile(again.toStdString(), text, error));
        const JobRead read = readJobFile(text);
        QVERIFY(read.ok());
        QVERIFY(read.job->site.building == job.site.building);
        Job saved = *read.job;
        saved.program = job.program;
        QVERIFY(saved == job);
        QVERIFY(!form->jobModified());

        // The records' sheet, first shown now, marks a typed period as a change of the job.
        form->showSheet(u"TabMotions");
        QVERIFY(!form->jobModified());
        QTest::keyClicks(form->motionSheet()->EdMotionPeriod, QStringLiteral("1"));
        QVERIFY(form->jobModified());
    }

    // A run made before the records' and the forces' sheets are made is theirs once they are:
    // the records are scaled to its class's MCER curve, and the forces sheet knows the run holds
    // no forces of the building it is given.
    void aRunBeforeASheetIsMadeIsOnItWhenShown() {
        const std::filesystem::path suite = test::exampleSuite(data->dir.path(), 2, 1000);
        QVERIFY(!suite.empty());

        open(true);
        form->CBKelasSitus->setCurrentIndex(4);
        form->btnHitungClick();
        QVERIFY(form->state().shownRun());
        QCOMPARE(made<GroundMotionSheet>() + made<LateralForceSheet>(), 0);

        form->showSheet(u"TabMotions");
        GroundMotionSheet* motions = form->findChild<GroundMotionSheet*>();
        QVERIFY(motions);
        QVERIFY(motions->openSuite(QString::fromStdString(suite.string())));
        motions->EdMotionPeriod->setText(QStringLiteral("1"));
        QSignalSpy finished(motions, &GroundMotionSheet::runFinished);
        QVERIFY2(motions->startRun(), qPrintable(motions->MotionStatus->text()));
        QVERIFY(finished.wait(60000));
        QVERIFY(motions->result());

        LateralForceSheet* forces = form->forceSheet();
        forces->showTexts(twoLevels());
        speak(Language::English); // the sheet says its state again
        QCOMPARE(forces->ForceStatus->text(),
                 QStringLiteral("Calculate again: the results do not hold this building yet."));
    }
};

QTEST_MAIN(LazySheetWindowTest)
#include "LazySheetWindowTest.moc"
