// The class box and the soil log's sheet hold one log: a change of the log after "Gunakan kelas
// ini" changes the class in use, and a log that no longer gives a class leaves a stale class that
// no run and no save takes. Driven through the controls, offscreen.
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "app/SoilSheet.h"
#include "app/TForm1.h"
#include "data/DataFiles.h"
#include "results/Job.h"
#include "seismic/SiteClass.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace kev;

namespace {

void type(QTableWidget* table, int row, int column, const QString& text) {
    table->setItem(row, column, new QTableWidgetItem(text));
}

QString classLabel(const TForm1& form) {
    return form.findChild<QLabel*>(QStringLiteral("Label10"))->text();
}

} // namespace

class SoilClassWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::WindowData> data;
    std::unique_ptr<test::ScriptedPrompts> prompts;
    std::unique_ptr<TForm1> form;

    void open() {
        prompts = std::make_unique<test::ScriptedPrompts>();
        form = std::make_unique<TForm1>(data->config, *prompts);
        QCOMPARE(form->FormCreate(), 0);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_COMPARE(prompts->messages.size(), 1);
        prompts->messages.clear();
    }
    QString file(const char* name) const {
        return QString::fromStdString((data->dir / name).string());
    }
    // 0-10 m at vs 200 m/s, 10-30 m at 500: vs = 30 / (10/200 + 20/500) = 333 m/s, SD; handed
    // to the class box.
    void useLogOfClassSD() {
        QTableWidget* table = form->soilSheet()->SoilTable;
        type(table, 0, 0, QStringLiteral("10"));
        type(table, 0, 1, QStringLiteral("200"));
        type(table, 1, 0, QStringLiteral("30"));
        type(table, 1, 1, QStringLiteral("500"));
        QTest::mouseClick(form->soilSheet()->btnSoilUse, Qt::LeftButton);
        QCOMPARE(form->CBKelasSitus->currentIndex(), 4);
        QCOMPARE(classLabel(*form), QStringLiteral("Log"));
        QVERIFY(form->state().shownRun());
    }

private slots:
    void init() { data = std::make_unique<test::WindowData>(); }
    void cleanup() {
        form.reset();
        prompts.reset();
        data.reset();
    }

    // The log edited to give SE without pressing the button again: the box, the run shown and
    // the job saved all say SE, with the log that gives it; the job reads back as SE.
    void aChangedLogChangesTheClassInUse() {
        open();
        useLogOfClassSD();
        QTableWidget* table = form->soilSheet()->SoilTable;
        // 30 / (10/100 + 20/500) = 214 m/s: still SD.
        type(table, 0, 1, QStringLiteral("100"));
        QCOMPARE(form->CBKelasSitus->currentIndex(), 4);
        // 30 / (10/100 + 20/180) = 142 m/s: SE.
        type(table, 1, 1, QStringLiteral("180"));
        QCOMPARE(form->CBKelasSitus->currentIndex(), kClassSE);
        QCOMPARE(classLabel(*form), QStringLiteral("Log"));
        QVERIFY(form->state().shownRun());
        QCOMPARE(form->state().labels().classIndex, kClassSE);
        QVERIFY(form->state().labels().soil);
        QCOMPARE(form->state().labels().soil->classification.Kelas, kClassSE);

        prompts->answers = {file("site.kevjob")};
        form->SaveProject1Click();
        QCOMPARE(prompts->messages, QStringList());
        std::string text;
        std::string error;
        QVERIFY(readDataFile((data->dir / "site.kevjob").string(), text, error));
        QVERIFY2(text.find("\"class\": \"SE\"") != std::string::npos ||
                     text.find("\"class\":\"SE\"") != std::string::npos,
                 text.c_str());
        const JobRead read = readJobFile(text);
        QVERIFY(read.ok());
        QVERIFY(read.job->soil);
        QVERIFY(read.job->soil->log.find("180") != std::string::npos);
        const auto request = jobRunRequest(*read.job, data->config.gridIdentity, error);
        QVERIFY2(request, error.c_str());
        QCOMPARE(request->classIndex, kClassSE);
    }

    // The log emptied: the box's class is stale, named so beside the box; no run and no job save
    // takes it until a class is chosen by hand, which then computes.
    void aLogThatGivesNoClassLeavesAStaleClass() {
        open();
        useLogOfClassSD();
        QTableWidget* table = form->soilSheet()->SoilTable;
        for (int column : {0, 1})
            for (int row : {0, 1})
                type(table, row, column, QString());
        QVERIFY(!form->soilSheet()->classified());
        QCOMPARE(classLabel(*form), QStringLiteral("&Kelas ?"));
        QVERIFY(!form->state().shownRun());

        form->btnHitungClick();
        QVERIFY(!form->state().shownRun());
        QCOMPARE(prompts->messages.size(), 1);
        prompts->answers = {file("stale.kevjob")};
        form->SaveProject1Click();
        QCOMPARE(prompts->messages.size(), 2);
        QCOMPARE(prompts->messages[1], prompts->messages[0]);
        QVERIFY(!QFile::exists(file("stale.kevjob")));

        form->CBKelasSitus->setCurrentIndex(4);
        form->CBKelasSitusClick(4);
        QCOMPARE(classLabel(*form), QStringLiteral("&Kelas"));
        QVERIFY(form->state().shownRun());
        QCOMPARE(prompts->messages.size(), 2);
    }
};

QTEST_MAIN(SoilClassWindowTest)
#include "SoilClassWindowTest.moc"
