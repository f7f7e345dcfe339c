// The ground-motion records of the window's job: a job with records opens whole into the sheet
// "Rekaman Gempa" and comes back whole in the job the window keeps; a suite scaled in the window
// is saved with its factors, and a second window opening that job shows them. Runs offscreen;
// the web map's engine is left out.
#include "MotionSuites.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "app/GroundMotionSheet.h"
#include "app/TForm1.h"
#include "data/DataFiles.h"
#include "data/FileIO.h"
#include "results/Job.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace kev;

// Each test starts from a fresh data folder and example suite made by init, and opens its windows
// through openWindow, which pairs every window with its own scripted prompts. One test writes a
// job file and compares it with the job the window then holds; the other drives a scaling run,
// saves it and reads the file back both directly and through a second window. Windows stay open
// until cleanup, so two can be compared side by side.
class MotionsJobWindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::WindowData> data;
    // Held by pointer, so the references openWindow hands out stay valid when a second window
    // makes the vectors grow.
    std::vector<std::unique_ptr<test::ScriptedPrompts>> prompts;
    std::vector<std::unique_ptr<TForm1>> forms;
    std::string suite;

    TForm1& openWindow() {
        auto& scripted = prompts.emplace_back(std::make_unique<test::ScriptedPrompts>());
        auto& form = forms.emplace_back(std::make_unique<TForm1>(data->config, *scripted));
        // QCOMPARE leaves its function with a bare return, which one returning a reference cannot
        // do; the lambda gives it a void function. A failure is recorded, but the form is still
        // returned.
        [&] { QCOMPARE(form->FormCreate(), 0); }();
        return *form;
    }

private slots:
    void init() {
        data = std::make_unique<test::WindowData>();
        suite = test::exampleSuite(data->dir.path(), 2, 1000).string();
        // A failure here makes Qt Test skip the test's body.
        QVERIFY(!suite.empty());
    }
    void cleanup() {
        // The windows go first, as they were built with the prompts and the data's config.
        forms.clear();
        prompts.clear();
        data.reset();
    }

    void aJobsRecordsComeBackWhole() {
        TForm1& form = openWindow();
        Job job;
        job.site = SiteTexts{"106.8167", "-6.1750", "8", "Jakarta", 4};
        job.site.motions = MotionTexts{suite, "", "0.3,2.5", "0.05", "3", "keluar", "column"};
        job.motionFactors = {{"GM01", 1.5}, {"GM02", 0.75}};
        job.gridName = data->config.gridIdentity.name;
        job.gridDigest = data->config.gridIdentity.digestHex;
        const std::string file = (data->dir / "records.kevjob").string();
        std::string error;
        QCOMPARE(writeOutputFile(file, jobFileText(job), error), WriteStatus::Written);
        QVERIFY(form.openJob(QString::fromStdString(file)));
        GroundMotionSheet& sheet = *form.motionSheet();
        QCOMPARE(sheet.MotionTable->rowCount(), 2);
        QCOMPARE(sheet.EdMotionRange->text(), QStringLiteral("0.3,2.5"));
        // Column 5 shows the factor with four decimals: 1.5 reads "1.5000".
        QCOMPARE(sheet.MotionTable->item(0, 5)->text(), QStringLiteral("1.5000"));
        QCOMPARE(sheet.MotionTable->item(1, 5)->text(), QStringLiteral("0.7500"));
        Job kept = form.currentJob();
        // The test leaves program unset, so it is levelled out before the whole jobs are compared.
        kept.program = job.program;
        QVERIFY(kept == job);
        QVERIFY(prompts.front()->messages.isEmpty());
    }

    void aSuiteScaledInTheWindowIsSavedWithItsFactors() {
        TForm1& first = openWindow();
        first.EdBujur->setText("106.8167");
        first.EdLintang->setText("-6.1750");
        first.CBKelasSitus->setCurrentIndex(4);
        first.btnHitungClick();
        GroundMotionSheet& sheet = *first.motionSheet();
        QVERIFY(sheet.openSuite(QString::fromStdString(suite)));
        QVERIFY(first.jobModified());
        sheet.EdMotionPeriod->setText(QStringLiteral("1"));
        // The spy must be connected before the run starts.
        QSignalSpy finished(&sheet, &GroundMotionSheet::runFinished);
        QVERIFY(sheet.startRun());
        QVERIFY(finished.wait(60000));
        QVERIFY(sheet.result());
        const std::vector<MotionFactor> factors = sheet.factors();
        QCOMPARE(factors.size(), std::size_t{2});

        const QString job = QString::fromStdString((data->dir / "scaled").string());
        // The answer is queued before the save asks for it. It has no extension: "scaled" is read
        // back as "scaled.kevjob".
        prompts.front()->answers << job;
        first.SaveProject1->trigger();
        std::string text, error;
        QVERIFY(readDataFile((job + ".kevjob").toStdString(), text, error));
        const JobRead read = readJobFile(text);
        QVERIFY(read.ok());
        // Checked before the dereferences below; a failure ends the test here.
        QVERIFY(read.job->site.motions);
        QCOMPARE(read.job->site.motions->suite, suite);
        QCOMPARE(read.job->site.motions->period, std::string("1"));
        QVERIFY(read.job->motionFactors == factors);

        TForm1& second = openWindow();
        QVERIFY(second.openJob(job + ".kevjob"));
        for (int r = 0; r < 2; ++r)
            QCOMPARE(second.motionSheet()->MotionTable->item(r, 5)->text(),
                     sheet.MotionTable->item(r, 5)->text());
        QCOMPARE(second.motionSheet()->EdMotionPeriod->text(), QStringLiteral("1"));
        // Filling the sheet from a file must not count as an edit.
        QVERIFY(!second.jobModified());
    }
};

QTEST_MAIN(MotionsJobWindowTest)
#include "MotionsJobWindowTest.moc"
