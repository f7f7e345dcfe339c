// What the window's job keeps of the sheet "Rekaman Gempa" beyond a suite file: records added
// one by one with no suite file, and a suite matched by "Cocokkan". A job saved from the sheet
// opens in a second window to the same sheet, and that window's job is the saved one whole.
// Runs offscreen; the web map's engine is left out.
#include "MotionSuites.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "app/GroundMotionSheet.h"
#include "app/TForm1.h"
#include "data/DataFiles.h"
#include "results/Job.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace kev;

class MotionsJobKeptTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::WindowData> data;
    std::vector<std::unique_ptr<test::ScriptedPrompts>> prompts;
    std::vector<std::unique_ptr<TForm1>> forms;
    std::string suite;

    TForm1& openWindow() {
        auto& scripted = prompts.emplace_back(std::make_unique<test::ScriptedPrompts>());
        auto& form = forms.emplace_back(std::make_unique<TForm1>(data->config, *scripted));
        [&] { QCOMPARE(form->FormCreate(), 0); }();
        return *form;
    }

    // A window with the class SD computed at Jakarta, whose sheet the test fills.
    TForm1& computedWindow() {
        TForm1& form = openWindow();
        form.EdBujur->setText("106.8167");
        form.EdLintang->setText("-6.1750");
        form.CBKelasSitus->setCurrentIndex(4);
        form.btnHitungClick();
        return form;
    }

    // Saves the window's job under `name`, reads the file back, opens it in a second window and
    // checks that window's job and sheet against it.
    void saveAndReopen(TForm1& first, const QString& name, Job& saved) {
        const QString job = QString::fromStdString((data->dir / name.toStdString()).string());
        prompts.front()->answers << job;
        first.SaveProject1->trigger();
        std::string text, error;
        QVERIFY(readDataFile((job + ".kevjob").toStdString(), text, error));
        const JobRead read = readJobFile(text);
        QVERIFY2(read.ok(), read.error.c_str());
        QVERIFY(read.job->site.motions);
        saved = *read.job;

        TForm1& second = openWindow();
        QVERIFY(second.openJob(job + ".kevjob"));
        const GroundMotionSheet& a = *first.motionSheet();
        const GroundMotionSheet& b = *second.motionSheet();
        QCOMPARE(b.MotionTable->rowCount(), a.MotionTable->rowCount());
        for (int r = 0; r < a.MotionTable->rowCount(); ++r)
            for (int c : {0, 5})
                QCOMPARE(b.MotionTable->item(r, c)->text(), a.MotionTable->item(r, c)->text());
        Job kept = second.currentJob();
        kept.program = saved.program;
        QVERIFY(kept == saved);
        QVERIFY(second.motionSheet()->jobMotions() == saved.site.motions);
    }

private slots:
    void init() {
        data = std::make_unique<test::WindowData>();
        suite = test::exampleSuite(data->dir.path(), 2, 1000).string();
        QVERIFY(!suite.empty());
    }
    void cleanup() {
        forms.clear();
        prompts.clear();
        data.reset();
    }

    void recordsAddedOneByOneAreKept() {
        TForm1& first = computedWindow();
        GroundMotionSheet& sheet = *first.motionSheet();
        const auto path = [&](const char* name) {
            return QString::fromStdString((data->dir / name).string());
        };
        sheet.addRecord(path("GM01-1.AT2"), path("GM01-2.AT2"));
        sheet.addRecord(path("GM02-1.AT2"));
        sheet.EdMotionPeriod->setText(QStringLiteral("1"));
        QSignalSpy finished(&sheet, &GroundMotionSheet::runFinished);
        QVERIFY(sheet.startRun());
        QVERIFY(finished.wait(60000));
        QVERIFY(sheet.result());

        Job saved;
        saveAndReopen(first, QStringLiteral("added"), saved);
        const MotionTexts& motions = *saved.site.motions;
        QVERIFY(motions.suite.empty());
        QCOMPARE(motions.records.size(), std::size_t{2});
        QCOMPARE(motions.records[0].id, std::string("GM01-1"));
        QCOMPARE(motions.records[0].file2, (data->dir / "GM01-2.AT2").string());
        QVERIFY(motions.records[1].file2.empty());
        QVERIFY(saved.motionFactors == sheet.factors());
    }

    void aMatchedSuiteIsKept() {
        TForm1& first = computedWindow();
        GroundMotionSheet& sheet = *first.motionSheet();
        QVERIFY(sheet.openSuite(QString::fromStdString(suite)));
        sheet.EdMotionPeriod->setText(QStringLiteral("1"));
        QSignalSpy finished(&sheet, &GroundMotionSheet::runFinished);
        QVERIFY(sheet.startRun(true));
        QVERIFY(finished.wait(120000));
        QVERIFY(sheet.result());
        QVERIFY(sheet.result()->match);

        Job saved;
        saveAndReopen(first, QStringLiteral("matched"), saved);
        QVERIFY(saved.site.motions->match);
        QCOMPARE(saved.site.motions->suite, suite);
        QVERIFY(saved.motionFactors == sheet.factors());
    }
};

QTEST_MAIN(MotionsJobKeptTest)
#include "MotionsJobKeptTest.moc"
