// The window as an engineer uses it: it opens on the chart and "Hitung !" shows the result, a
// decimal comma in a coordinate box is a decimal point, and the save dialogs propose names from
// the project or the place. Driven through the controls, offscreen.
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "app/ChartImage.h"
#include "app/SitePanel.h"
#include "app/TForm1.h"
#include "data/GridLoader.h"
#include "data/IntegritySums.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <memory>

using namespace kev;

class WindowUseTest : public QObject {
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
    // The name the PDF dialog proposes for the run shown.
    QString proposedPdfName() {
        form->SavePdf1Click();
        return QFileInfo(prompts->requests.last().proposedName).fileName();
    }

private slots:
    void init() { data = std::make_unique<test::WindowData>(); }
    void cleanup() {
        form.reset();
        prompts.reset();
        data.reset();
    }

    void hitungShowsTheResult_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("after");
        QTest::newRow("from the map") << "TabLokasi"
                                      << "106.8167"
                                      << "TabSpektra";
        QTest::newRow("from the credits") << "TabSheet1"
                                          << "106.8167"
                                          << "TabSpektra";
        QTest::newRow("the report stays") << "TabResult"
                                          << "106.8167"
                                          << "TabResult";
        QTest::newRow("a refused run shows nothing") << "TabLokasi"
                                                     << "east"
                                                     << "TabLokasi";
    }
    // The window opens on the chart; "Hitung !" brings the result into view, on the chart
    // unless the report is shown.
    void hitungShowsTheResult() {
        QFETCH(QString, before);
        QFETCH(QString, longitude);
        QFETCH(QString, after);
        open();
        QCOMPARE(form->shownSheet(), QString("TabSpektra"));
        form->showSheet(before);
        form->EdBujur->setText(longitude);
        QTest::mouseClick(form->btnHitung, Qt::LeftButton);
        QCOMPARE(form->shownSheet(), after);
        QCOMPARE(form->state().shownRun() != nullptr, after != before || before == "TabResult");
    }

    // "106,8167" and "-6,175" are the default site; a box with two commas holds no number.
    void aDecimalCommaInACoordinateBoxIsTheDecimalPoint() {
        open();
        form->EdBujur->setText("106,8167");
        form->EdLintang->setText("-6,175");
        form->btnHitungClick();
        QCOMPARE(prompts->messages, QStringList());
        QVERIFY(form->state().shownRun());
        QCOMPARE(form->state().shownRun()->Bujur, 106.8167);
        QCOMPARE(form->state().shownRun()->Lintang, -6.175);
        QCOMPARE(form->edPGA->text(), QString("0.4"));
        form->EdBujur->setText("106,8,167");
        form->btnHitungClick();
        QCOMPARE(prompts->messages.size(), 1);
        QVERIFY(!form->state().shownRun());
    }

    void anEmptyBoxIsNamed_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("message");
        QTest::newRow("longitude")
            << "EdBujur" << false << "Kotak Bujur kosong: ketikkan nilainya.";
        QTest::newRow("latitude") << "EdLintang" << false
                                  << "Kotak Lintang kosong: ketikkan nilainya.";
        QTest::newRow("Tmax") << "edTmax" << false << "Kotak Tmax kosong: ketikkan nilainya.";
        QTest::newRow("Ss entered") << "edSs" << true << "Kotak Ss kosong: ketikkan nilainya.";
    }
    // A box of the run's input left empty (blanks only) is named as empty, and the results of the
    // run before are cleared.
    void anEmptyBoxIsNamed() {
        QFETCH(QString, box);
        QFETCH(bool, manual);
        QFETCH(QString, message);
        open();
        form->CBKelasSitus->setCurrentIndex(4);
        if (manual) {
            form->CBInputManual->setChecked(true);
            form->edSs->setText("0.9");
            form->edS1->setText("0.3");
            form->edTL->setText("8");
        }
        form->btnHitungClick();
        QVERIFY(form->state().shownRun());
        form->findChild<QLineEdit*>(box)->setText("  ");
        form->btnHitungClick();
        QCOMPARE(prompts->messages, QStringList{message});
        QVERIFY(!form->state().shownRun());
        QCOMPARE(form->edKDS->text(), QString());
    }

    // A site the grid does not cover: the message says the grid's range.
    void aSiteOutsideTheGridIsToldTheRange() {
        open();
        form->EdBujur->setText("150");
        form->btnHitungClick();
        QCOMPARE(prompts->messages,
                 QStringList{"Koordinat terpilih di luar jangkauan grid hazard: bujur 94 sampai di "
                             "bawah 142, lintang di atas -12 sampai di bawah 8 derajat."});
    }

    // A site at sea is computed, with a note under the coordinates; a site on land has none.
    void aSiteAtSeaIsComputedWithANote() {
        // The default site's cell, and a cell of the Indian Ocean south of Java.
        std::string pga = "lon,lat,PGA,Ss,S1,CRs,CR1\n";
        std::string tl = "lon,lat,TL\n";
        for (const auto& [lons, lats] :
             {std::pair{std::array{"106.8", "106.9"}, std::array{"-6.2", "-6.1"}},
              std::pair{std::array{"105.0", "105.1"}, std::array{"-9.0", "-8.9"}}})
            for (const char* lon : lons)
                for (const char* lat : lats) {
                    pga += std::string(lon) + "," + lat + ",0.4,0.9,0.3,0.9,0.85\n";
                    tl += std::string(lon) + "," + lat + ",8\n";
                }
        test::writeFile(data->dir / "PGA-SS-S1.CSV", pga);
        test::writeFile(data->dir / "TL.CSV", tl);
        std::string error;
        QVERIFY(measureGridProof(data->dir.path(), data->config.gridProof, error));
        data->config.gridIdentity.digestHex = digestHex(data->config.gridProof.digest);
        open();
        form->EdBujur->setText("105.05");
        form->EdLintang->setText("-8.95");
        form->btnHitungClick();
        QCOMPARE(prompts->messages, QStringList());
        QVERIFY(form->state().shownRun());
        QVERIFY(form->SitePanel1->LabelSea->isVisible());
        QVERIFY(form->SitePanel1->LabelSea->text().contains("laut"));
        form->EdBujur->setText("106.8167");
        form->EdLintang->setText("-6.175");
        form->btnHitungClick();
        QVERIFY(form->state().shownRun());
        QVERIFY(!form->SitePanel1->LabelSea->isVisible());
    }

    void theDialogsProposeNamesOfTheProjectOrPlace() {
        open();
        // A place of the list, one class.
        form->CBLokasi->setCurrentIndex(1);
        emit form->CBLokasi->activated(1);
        form->CBKelasSitus->setCurrentIndex(4);
        form->btnHitungClick();
        QCOMPARE(proposedPdfName(), QString("DKI Jakarta-SD.pdf"));
        // All classes: no class in the name.
        form->CBKelasSitus->setCurrentIndex(0);
        form->btnHitungClick();
        QCOMPARE(proposedPdfName(), QString("DKI Jakarta.pdf"));
        // The project's name before the place's, without the characters a file name cannot
        // hold.
        ProjectBlock project;
        project.name = "Gedung A/B: Rektorat";
        prompts->projectAnswer = project;
        form->ProjectData1Click();
        form->CBKelasSitus->setCurrentIndex(5);
        form->btnHitungClick();
        QCOMPARE(proposedPdfName(), QString("Gedung A-B- Rektorat-SE.pdf"));
    }
};

QTEST_MAIN(WindowUseTest)
#include "WindowUseTest.moc"
