// The window on the screens it must fit, as ctest starts this program: an offscreen screen of
// 1024 x 600, and one of 1920 x 1080 at a scale factor of 2 (960 x 540 logical pixels). No
// Tahoma-metric font is loaded, so the window's texts are in a fallback font, as on a machine
// without one.

#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "app/TForm1.h"
#include "app/WindowLanguage.h"
#include "data/GridLoader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace kev;

class ScreenFitTest : public QObject {
    Q_OBJECT

private:
    test::TempDir dir;
    StartupConfig config;
    std::unique_ptr<test::ScriptedPrompts> prompts;
    std::unique_ptr<TForm1> form;

    QRect available() const { return form->screen()->availableGeometry(); }

    // The control's whole rectangle is in the left panel's visible part.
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
        // The window in the language the test is run in (KEV_TEST_LANGUAGE=en: English).
        if (qEnvironmentVariable("KEV_TEST_LANGUAGE") == u"en")
            QVERIFY(setWindowLanguage(Language::English));
    }

    void init() {
        prompts = std::make_unique<test::ScriptedPrompts>();
        form = std::make_unique<TForm1>(config, *prompts);
        QCOMPARE(form->FormCreate(), 0);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_COMPARE(prompts->messages.size(), 1);
        QCOMPARE(form->btnHitung->text(),
                 QString(windowLanguage() == Language::English ? "&Calculate !" : "&Hitung !"));
    }
    void cleanup() {
        form.reset();
        prompts.reset();
    }

    void opensWithinTheScreenAndMaximisesToIt() {
        QVERIFY2(available().height() <= 600, "the test runs on a small screen");
        QVERIFY2(available().contains(form->frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                .arg(form->width())
                                .arg(form->height())
                                .arg(available().width())
                                .arg(available().height())));
        form->showMaximized();
        QTRY_COMPARE(form->frameGeometry(), available());
    }

    // Tab runs through the left panel's controls, from the place box to the design category, and
    // the panel scrolls so that each is seen whole as it takes the focus.
    void everyControlOfTheLeftPanelCanBeReached() {
        form->showMaximized();
        QTRY_COMPARE(form->frameGeometry(), available());
        form->CBLokasi->setFocus();
        QStringList reached;
        for (int step = 0; step < 40 && !reached.contains("edKDS"); ++step) {
            QWidget* focused = form->focusWidget();
            QVERIFY(focused);
            // The place box's own line edit stands for the box.
            if (qobject_cast<QComboBox*>(focused->parentWidget()))
                focused = focused->parentWidget();
            if (form->PanelScroll->isAncestorOf(focused)) {
                reached << focused->objectName();
                QVERIFY2(inView(focused), qPrintable(focused->objectName()));
            }
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        for (const char* name : {"EdBujur", "btnHitung", "CBKelasSitus", "edTmax", "btnSave",
                                 "CBKategoriRisiko", "CBMCER", "edKDS"})
            QVERIFY2(reached.contains(name),
                     qPrintable(name + QStringLiteral(": ") + reached.join(' ')));
    }

    void theTabBarShowsTheCurrentTab() {
        QTabBar* tabs = form->PageControl1->tabBar();
        for (const char16_t* sheet :
             {u"TabSheet1", u"TabLokasi", u"TabSpektra", u"TabResource", u"TabLokasi"}) {
            form->showSheet(sheet);
            const int index = form->PageControl1->currentIndex();
            QCOMPARE(form->shownSheet(), QStringView(sheet).toString());
            QTRY_VERIFY2(tabs->rect().contains(tabs->tabRect(index)),
                         qPrintable(form->PageControl1->tabText(index)));
        }
        // As the window's width changes too.
        form->showMaximized();
        QTRY_COMPARE(form->frameGeometry(), available());
        form->showNormal();
        form->resize(form->minimumSize());
        QTRY_VERIFY(tabs->rect().contains(tabs->tabRect(0)));
    }

    // In whatever font, every text of the left panel has the room it measures: none is cut or
    // hidden by the control beside it.
    void theLeftPanelMeasuresItsTexts() {
        const QWidget* group = form->findChild<QWidget*>("GroupBox1");
        QList<QWidget*> controls;
        for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                controls << child;
        for (QWidget* control : controls) {
            const auto* label = qobject_cast<QLabel*>(control);
            const auto* button = qobject_cast<QAbstractButton*>(control);
            if (!label && !button)
                continue;
            const QString text = label ? label->text() : button->text();
            if (text.isEmpty())
                continue;
            // A push button's text has its frame around it; a label or a check box measures
            // itself.
            if (label && label->wordWrap()) {
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                         qPrintable(text));
            } else {
                const int needed =
                    qobject_cast<const QPushButton*>(control)
                        ? control->fontMetrics().horizontalAdvance(QString(text).remove('&')) + 8
                        : control->sizeHint().width();
                QVERIFY2(needed <= control->width(), qPrintable(text));
            }
            QVERIFY2(group->rect().contains(control->geometry()), qPrintable(text));
            // Two pixels apart from what stands beside it.
            const QRect room = control->geometry().adjusted(-2, 0, 2, 0);
            for (const QWidget* other : controls) {
                // The save button's arrow sits inside it, on purpose.
                if (other == control || control->objectName() == "btnSave" ||
                    other->objectName() == "btnSave")
                    continue;
                QVERIFY2(!room.intersects(other->geometry()),
                         qPrintable(text + " against " + other->objectName()));
            }
        }
    }
};

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScreenFitTest.moc"
