// The window's job: saved and opened again with the same results, refused whole when bad, the
// title's mark, the question on closing, the last five jobs, and the project block in the PDF.
// Runs offscreen; the web map's engine is left out.
#include "FileReading.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "app/ProjectDialog.h"
#include "app/TForm1.h"
#include "data/FileIO.h"
#include "data/GridLoader.h"
#include "data/PlaceTable.h"
#include "results/Job.h"
#include "seismic/SoilLog.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace kev;

namespace {

using FixtureData = test::WindowData;

// Scripted prompts that can look at the window when a message is shown.
struct WatchingPrompts : test::ScriptedPrompts {
    // The scripted prompts take the message first and the hook runs after, still inside the
    // window's own call. A hook therefore sees the window exactly as it stands while the message
    // is up, with the text already in `messages`.
    void message(QWidget* parent, const QString& text) override {
        test::ScriptedPrompts::message(parent, text);
        if (onMessage)
            onMessage();
    }
    // Empty unless a test sets it; message() checks before calling, since calling an empty
    // std::function throws.
    std::function<void()> onMessage;
};

// Only builds the name inside the scratch folder; no file is created.
QString path(const test::TempDir& dir, const char* name) {
    return QString::fromStdString((dir / name).string());
}

} // namespace

// Qt Test calls init() before and cleanup() after each test slot, so no window, prompt or file
// passes from one test to the next. Within a test, windows are opened through openWindow() and
// their answers are queued in promptsOf() before the action that asks for them.
class JobWindowTest : public QObject {
    Q_OBJECT
private:
    // Holds the configuration the windows are built from and the scratch folder the tests write
    // to, so it has to be there before openWindow() is called.
    std::unique_ptr<FixtureData> data;
    // Held by pointer so that a second openWindow(), which may make the vectors grow, leaves the
    // references to the first window and its prompts valid.
    std::vector<std::unique_ptr<WatchingPrompts>> prompts;
    std::vector<std::unique_ptr<TForm1>> forms;

    // Adds one entry to each vector, so a window and its prompts share an index. The prompts are
    // made first because the window takes a reference to them.
    TForm1& openWindow() {
        auto& scripted = prompts.emplace_back(std::make_unique<WatchingPrompts>());
        auto& form = forms.emplace_back(std::make_unique<TForm1>(data->config, *scripted));
        // On failure QCOMPARE leaves the enclosing function with a plain return, which a function
        // returning a reference cannot do. The lambda takes that return; the failure is still
        // recorded, and the window is handed back either way.
        [&] { QCOMPARE(form->FormCreate(), 0); }();
        return *form;
    }
    // `window` counts in the order of opening, from 0.
    WatchingPrompts& promptsOf(std::size_t window) { return *prompts[window]; }

    // A run of class SD, risk II, Tmax 8 at the default site, with a project block.
    void runSite(TForm1& form, test::ScriptedPrompts& scripted) {
        form.EdBujur->setText("106.8167");
        form.EdLintang->setText("-6.1750");
        form.edTmax->setText("8");
        // Index 4 is SD, the class the report names and the one a soil log with Vs 250 m/s
        // selects.
        form.CBKelasSitus->setCurrentIndex(4);
        form.CBKategoriRisiko->setCurrentIndex(2);
        // Set before the action below is triggered, as the dialog's answer comes from here. The
        // escapes are the two UTF-8 bytes of an accented capital E, which carries non-ASCII text
        // through the job file and the PDF.
        scripted.projectAnswer = ProjectBlock{"Gedung \xC3\x89tude",
                                              "Kantor",
                                              "Jl. Merdeka 1",
                                              "PT A",
                                              "Ir. Siti",
                                              "SKA 42",
                                              "Ir. Budi",
                                              "DOC-7",
                                              "16-12-2026",
                                              "catatan"};
        form.ProjectData1->trigger();
        form.btnHitungClick();
    }

private slots:
    void init() { data = std::make_unique<FixtureData>(); }
    // The windows go first, while the prompts and the data they were built with still exist.
    void cleanup() {
        forms.clear();
        prompts.clear();
        data.reset();
    }

    void aSavedJobOpensWithTheSameResults() {
        TForm1& first = openWindow();
        runSite(first, promptsOf(0));
        QVERIFY(first.jobModified());
        // "[*]" is Qt's placeholder for the modified mark. It comes first here because the job has
        // no file name yet.
        QVERIFY(first.windowTitle().startsWith("[*]"));
        const QString job = path(data->dir, "gedung");
        promptsOf(0).answers << job;
        first.SaveProject1->trigger();
        // The answer had no extension; saving added it.
        QCOMPARE(first.jobPath(), job + ".kevjob");
        QVERIFY(!first.jobModified());
        // windowTitle() gives back the raw text, so the placeholder is there although the job is
        // now unmodified and no mark is displayed.
        QVERIFY(first.windowTitle().startsWith("gedung.kevjob[*] - "));
        QCOMPARE(first.recentJobs().size(), 1);

        TForm1& second = openWindow();
        QVERIFY(second.openJob(job + ".kevjob"));
        // The report text holds the outcome of the run, so equal text shows that opening also
        // calculated.
        QCOMPARE(second.Memo1->toPlainText(), first.Memo1->toPlainText());
        QCOMPARE(second.EdBujur->text(), QString("106.8167"));
        QCOMPARE(second.edTmax->text(), QString("8"));
        QCOMPARE(second.CBKelasSitus->currentIndex(), 4);
        QCOMPARE(second.CBKategoriRisiko->currentIndex(), 2);
        QCOMPARE(second.project(), first.project());
        // Opening fills the same fields a user types in, and that must not count as a change.
        QVERIFY(!second.jobModified());
        QVERIFY(promptsOf(1).messages.isEmpty());
        // A change marks the job; the title shows it.
        second.show();
        QTest::keyClicks(second.edTmax, "0");
        QVERIFY(second.jobModified());
        QVERIFY(second.isWindowModified());
    }

    // A job the window could not open again is not saved, and no file name is asked for.
    void aJobThatCouldNotBeOpenedAgainIsNotSaved() {
        TForm1& form = openWindow();
        runSite(form, promptsOf(0));
        // 401 one-byte characters, one more than the 400 bytes a place may have.
        form.CBLokasi->setEditText(QString(401, 'x'));
        const QString job = path(data->dir, "long");
        // Queued only to show that it is left over: had the window asked for a name, the list
        // would be empty below.
        promptsOf(0).answers << job;
        form.SaveProject1->trigger();
        QCOMPARE(promptsOf(0).answers.size(), 1); // the file name was not asked for
        QCOMPARE(promptsOf(0).messages.size(), 1);
        QCOMPARE(promptsOf(0).messages[0],
                 QString("Proyek tidak dapat disimpan: field \"site.place\": is longer than 400 "
                         "bytes"));
        QVERIFY(!QFileInfo::exists(job + ".kevjob"));
        QVERIFY(form.jobPath().isEmpty());
        QVERIFY(form.jobModified());
    }

    void aBadJobIsRefusedWholeNamingTheField() {
        TForm1& form = openWindow();
        // Differs from the job's longitude, so a job taken over in part would show in this field.
        form.EdBujur->setText("110.0");
        Job job;
        job.site.lonText = "106.8167";
        job.site.latText = "-6.1750";
        std::string text = jobFileText(job);
        const std::string tmax = "\"Tmax\": \"6\"";
        // Only Tmax is made bad, the rest stays a valid job. If the default were no longer written
        // as "6", find() would give npos and replace() would throw, so the test cannot pass on an
        // unchanged file.
        text.replace(text.find(tmax), tmax.size(), "\"Tmax\": \"99\"");
        const QString bad = path(data->dir, "bad.kevjob");
        std::string error;
        QCOMPARE(writeOutputFile(bad.toStdString(), text, error), WriteStatus::Written);
        QVERIFY(!form.openJob(bad));
        QCOMPARE(promptsOf(0).messages.size(), 1);
        QVERIFY(promptsOf(0).messages[0].contains("\"Tmax\""));
        QCOMPARE(form.EdBujur->text(), QString("110.0")); // nothing taken
        QVERIFY(form.jobPath().isEmpty());
        QVERIFY(form.recentJobs().isEmpty());
    }

    void anotherGridIsSaidBeforeTheResult() {
        TForm1& form = openWindow();
        Job job;
        job.site.lonText = "106.8167";
        job.site.latText = "-6.1750";
        job.site.classIndex = 4;
        job.gridName = "elsewhere";
        job.gridDigest = std::string(64, '0');
        const QString file = path(data->dir, "other.kevjob");
        std::string error;
        QCOMPARE(writeOutputFile(file.toStdString(), jobFileText(job), error),
                 WriteStatus::Written);
        // The report is still empty when the message is shown.
        QString reportAtMessage = QStringLiteral("(no message)");
        // Runs inside openJob(), at the moment of the message. The starting text "(no message)"
        // tells a hook that never ran from a report that was empty.
        promptsOf(0).onMessage = [&] { reportAtMessage = form.Memo1->toPlainText(); };
        QVERIFY(form.openJob(file));
        QCOMPARE(promptsOf(0).messages.size(), 1);
        QCOMPARE(reportAtMessage, QString());
        QVERIFY(promptsOf(0).messages[0].startsWith("The job was saved with the hazard grid "
                                                    "elsewhere"));
        // The message does not stop the job: it is still calculated after it.
        QVERIFY(form.Memo1->toPlainText().contains("SD - Tanah Sedang"));
    }

    void aJobsSoilLogGivesTheClass() {
        TForm1& form = openWindow();
        Job job;
        job.site.lonText = "106.8167";
        job.site.latText = "-6.1750";
        job.site.classIndex = 1; // the log's class stands
        // One layer down to 30 with Vs 250, so the average over the depth is 250 as well. The
        // class index 1 set above must give way to it.
        job.soil = JobSoil{"bor-1.csv", "bottom,vs\n30,250\n", false};
        const QString file = path(data->dir, "soil.kevjob");
        std::string error;
        QCOMPARE(writeOutputFile(file.toStdString(), jobFileText(job), error),
                 WriteStatus::Written);
        QVERIFY(form.openJob(file));
        QCOMPARE(form.CBKelasSitus->currentIndex(), 4); // Vs 250 m/s: SD
        QVERIFY(form.Memo1->toPlainText().contains("bor-1.csv"));
        // Saved again, the log goes with it whole.
        const Job again = form.currentJob();
        QVERIFY(again.soil);
        QCOMPARE(again.soil->name, std::string("bor-1.csv"));
        // The log is kept as text and parsed again here; its single data row gives one layer.
        QCOMPARE(readSoilLog(again.soil->log).layers.size(), 1u);
    }

    // Every part of a job opened comes back whole in the job the window keeps.
    void aJobOpenedIsTheJobTheWindowKeeps() {
        TForm1& form = openWindow();
        Job job;
        // Covers what the other jobs leave out: a place with multi-byte characters, entered hazard
        // values and another risk category.
        job.site =
            SiteTexts{"106.8167",           "-6.1750", "8",
                      "Café 東京 — Gedung", 3,         EnteredHazard{"0.8", "0.4", "8", "0.3"},
                      RiskCategory::IV};
        job.print.project.name = "Gedung A";
        job.print.project.note = "baris satu\nbaris dua";
        job.print.language = ReportLanguage::English;
        job.mcer = true;
        const QString file = path(data->dir, "whole.kevjob");
        std::string error;
        QCOMPARE(writeOutputFile(file.toStdString(), jobFileText(job), error),
                 WriteStatus::Written);
        QVERIFY(form.openJob(file));
        // Compares the whole job at once, so a failure here does not tell which field was lost.
        QVERIFY(form.currentJob() == job);
    }

    void theProjectDialogKeepsEveryField() {
        const ProjectBlock block{"Gedung \xC3\x89tude",
                                 "Kantor",
                                 "Jl. Merdeka 1",
                                 "PT A",
                                 "Ir. Siti",
                                 "SKA 42",
                                 "Ir. Budi",
                                 "DOC-7",
                                 "16-12-2026",
                                 "baris satu\nbaris dua"};
        ProjectDialog dialog;
        dialog.setProject(block);
        QCOMPARE(dialog.project(), block);
        // The block has ten values: nine single-line fields and the note, which has its own
        // multi-line box.
        QCOMPARE(dialog.lines.size(), std::size_t{9});
        QCOMPARE(dialog.lines[0]->text(), QString::fromUtf8("Gedung \xC3\x89tude"));
        // The lines follow the order of the block, so index 4 is the fifth value, the engineer.
        dialog.lines[4]->setText("Ir. Ani");
        QCOMPARE(dialog.project().engineer, std::string("Ir. Ani"));
        QCOMPARE(dialog.note->toPlainText(), QString("baris satu\nbaris dua"));
    }

    void closingWithUnsavedChangesAsksOnce() {
        TForm1& form = openWindow();
        form.show();
        QTest::keyClicks(form.EdBujur, "1");
        promptsOf(0).unsavedAnswers << UnsavedAnswer::Cancel;
        // close() returns false when the window refuses to close, here because the answer was
        // Cancel.
        QVERIFY(!form.close());
        QCOMPARE(promptsOf(0).unsavedAsked.size(), 1);
        QVERIFY(form.isVisible());
        // Discarded: closed, and a second close asks nothing more.
        promptsOf(0).unsavedAnswers << UnsavedAnswer::Discard;
        QVERIFY(form.close());
        QCOMPARE(promptsOf(0).unsavedAsked.size(), 2);
        form.show();
        // No answer is queued this time; the count staying at 2 shows that the discarded change is
        // not asked about again.
        QVERIFY(form.close());
        QCOMPARE(promptsOf(0).unsavedAsked.size(), 2);
    }

    void theLastFiveJobs() {
        TForm1& form = openWindow();
        form.EdBujur->setText("106.8167");
        form.EdLintang->setText("-6.1750");
        for (int i = 0; i < 7; ++i) {
            // Each save asks for a name, even once the job has a file, so one window produces
            // seven files.
            promptsOf(0).answers << path(data->dir,
                                         ("job" + std::to_string(i) + ".kevjob").c_str());
            form.SaveProject1->trigger();
        }
        // Saved in the order job0 to job6, listed newest first and cut at five: job6, job5, job4,
        // job3, job2. job0 and job1 have dropped out.
        QCOMPARE(form.recentJobs().size(), 5);
        QVERIFY(form.recentJobs().front().endsWith("job6.kevjob"));
        QVERIFY(form.recentJobs().back().endsWith("job2.kevjob"));
        QCOMPARE(form.RecentJobs1->actions().size(), 5);
    }

    void thePdfCarriesTheProjectInTheChosenLanguage() {
        TForm1& form = openWindow();
        runSite(form, promptsOf(0));
        // Both PDFs come from the one run above; only the report language changes between them.
        for (const bool english : {false, true}) {
            form.ReportEnglish1->setChecked(english);
            const QString pdf = path(data->dir, english ? "en.pdf" : "id.pdf");
            promptsOf(0).answers << pdf;
            form.SavePdf1Click();
            QString failure;
            // The final "-" sends the text to standard output, which toolOutput() returns;
            // "-layout" keeps the page's arrangement.
            const QString text = QString::fromUtf8(
                test::toolOutput(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &failure));
            // Checked before the contents, so a missing or failing pdftotext is reported as such
            // and not as missing text.
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QVERIFY(text.contains(QString::fromUtf8("Gedung \xC3\x89tude")));
            QVERIFY(text.contains("SKA 42"));
            QVERIFY(text.contains(english ? "Checked by" : "Diperiksa oleh"));
            QVERIFY(text.contains(english ? "SNI 1726:2019 Table 6" : "SNI 1726:2019 Tabel 6"));
            QVERIFY(text.contains(english ? "Damping 5 %" : "Redaman 5 %"));
            QVERIFY(text.contains(english ? "Site map" : "Peta lokasi"));
        }
    }
};

// Creates the QApplication and runs the slots. It sets no platform itself, so running offscreen
// depends on the environment or a -platform argument.
QTEST_MAIN(JobWindowTest)
#include "JobWindowTest.moc"
