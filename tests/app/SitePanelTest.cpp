// The window's left panel: its layout in a larger font, a control reached by Tab shown whole in
// the scrolled panel, and the request it reads from its controls.

#include "app/SitePanel.h"
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "app/TForm1.h"
#include "data/GridLoader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace kev;

class SitePanelTest : public QObject {
    Q_OBJECT

private:
    test::TempDir dir;
    StartupConfig config;
    std::unique_ptr<test::ScriptedPrompts> prompts;
    std::unique_ptr<TForm1> form;

    bool inView(const QWidget* control) const {
        const QWidget* viewport = form->PanelScroll->viewport();
        return viewport->rect().contains(
            QRect(control->mapTo(viewport, QPoint(0, 0)), control->size()));
    }

private slots:
    void initTestCase() {
        test::writeDefaultSiteGridFiles(dir.path());
        test::writeFile(dir / kPlaceFileName, "id,namakota,kategori,bujur,lintang\r\n"
                                              "1,DKI Jakarta,Provinsi,106.8451,-6.2146\r\n");
        std::string error;
        measureGridProof(dir.path(), config.gridProof, error);
        config.placeSum = loadPlaceTable(dir.path(), 0).sum;
        config.dataDir = dir.path();
        config.withBrowser = false;
    }

    void init() {
        prompts = std::make_unique<test::ScriptedPrompts>();
        form = std::make_unique<TForm1>(config, *prompts);
        QCOMPARE(form->FormCreate(), 0);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_COMPARE(prompts->messages.size(), 1);
    }
    void cleanup() {
        form.reset();
        prompts.reset();
    }

    // In a larger font every box, list and button of the group is as high as its text needs,
    // every text as wide, and the group stays within the panel, which widens where it must.
    void aLargerFontGetsTheRoomItNeeds() {
        const int width = form->PanelScroll->widget()->width();
        QFont larger = form->font();
        larger.setPointSize(11);
        form->setFont(larger);
        QWidget* panel = form->PanelScroll->widget();
        const auto* group = panel->findChild<QWidget*>("GroupBox1");
        // The layout follows once the font's change has reached every control.
        QTRY_VERIFY(form->EdBujur->height() >= form->EdBujur->minimumSizeHint().height());
        QTRY_VERIFY(panel->height() > group->geometry().bottom());
        QTRY_VERIFY(panel->width() > group->geometry().right());
        QVERIFY(panel->width() >= width);
        for (QWidget* control : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The arrows beside Tmax and at the save button's end hold no text.
            if (!control->isVisible() || control->objectName() == "btnSaveMore" ||
                control->objectName() == "UDTmax")
                continue;
            const QString name = control->objectName();
            QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(name));
            QVERIFY2(group->rect().contains(control->geometry()), qPrintable(name));
            const auto* label = qobject_cast<QLabel*>(control);
            if (label && !label->wordWrap())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name));
            if (qobject_cast<QAbstractButton*>(control))
                QVERIFY2(control->width() >=
                             control->fontMetrics().horizontalAdvance(
                                 qobject_cast<QAbstractButton*>(control)->text().remove('&')),
                         qPrintable(name));
        }
    }

    // The scroll area by itself brings only a line edit's cursor into view: a box cut by a few
    // pixels at the panel's lower edge would stay cut.
    void aControlReachedByTabIsShownWhole() {
        form->resize(form->width(), form->minimumHeight());
        QScrollArea* scroll = form->PanelScroll;
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        // The save menu's arrow comes before Tmax in reading order.
        form->btnSaveMore->setFocus();
        QTRY_VERIFY(form->btnSaveMore->hasFocus());
        const QWidget* panel = scroll->widget();
        const int boxBottom = form->edTmax->mapTo(panel, QPoint(0, form->edTmax->height())).y();
        scroll->verticalScrollBar()->setValue(boxBottom - 3 - scroll->viewport()->height());
        QVERIFY(!inView(form->edTmax));
        QVERIFY(inView(form->btnSaveMore));
        QTest::keyClick(form->btnSaveMore, Qt::Key_Tab);
        QTRY_VERIFY(form->edTmax->hasFocus());
        QVERIFY(inView(form->edTmax));
    }

    // What the panel's controls ask for: a class by its entry's text in any letter case, or none;
    // the risk category by its list index; entered values only with "Manual".
    void theRequestIsWhatTheControlsHold() {
        struct Case {
            const char* classText;
            int classIndex;
            int risk;
            bool manual;
        };
        const Case cases[] = {
            {"sd - tanah sedang", 4, 0, false},
            {"SD - Tanah", -1, 2, false},
            {"SC - Tanah Keras, Batuan Lunak", 3, 4, true},
        };
        auto* panel = form->findChild<SitePanel*>();
        QVERIFY(panel);
        for (const Case& c : cases) {
            form->EdBujur->setText("106.9");
            form->EdLintang->setText("-6.3");
            form->edTmax->setText("7");
            form->CBLokasi->setEditText("Di sini");
            form->CBKelasSitus->setEditText(c.classText);
            form->CBKategoriRisiko->setCurrentIndex(c.risk);
            form->CBInputManual->setChecked(c.manual);
            form->edSs->setText("0.8");
            form->edS1->setText("0.4");
            form->edTL->setText("20");
            form->edPGA->setText("");
            const SiteRequest request = panel->request();
            SiteTexts expected{"106.9", "-6.3", "7", "Di sini", c.classIndex};
            if (c.risk > 0)
                expected.risk = static_cast<RiskCategory>(c.risk);
            if (c.manual)
                expected.entered = EnteredHazard{"0.8", "0.4", "20", ""};
            QVERIFY(static_cast<const SiteTexts&>(request) == expected);
        }
    }
};

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    SitePanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SitePanelTest.moc"
