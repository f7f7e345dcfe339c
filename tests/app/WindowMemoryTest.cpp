// What the window keeps in KEV2021.conf between starts: its size, the sheet shown, the site, the
// class, Tmax, the risk category and the PDF report's language once chosen; never the data or a
// result. Runs offscreen with the settings in a folder of its own.
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "app/TForm1.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace kev;

class WindowMemoryTest : public QObject {
    Q_OBJECT

private:
    test::TempDir settings;
    std::unique_ptr<test::WindowData> data;

    std::unique_ptr<TForm1> openWindow(test::ScriptedPrompts& prompts) {
        auto form = std::make_unique<TForm1>(data->config, prompts);
        [&] { QCOMPARE(form->FormCreate(), 0); }();
        form->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(form.get())); }();
        return form;
    }

private slots:
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("kev2021-test"));
        QCoreApplication::setApplicationName(QStringLiteral("WindowMemoryTest"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(settings.path().string()));
    }
    void init() {
        QSettings().clear();
        data = std::make_unique<test::WindowData>();
        data->config.keepsSettings = true;
    }
    void cleanup() { data.reset(); }

    void theNextStartOpensAsTheWindowWasLeft() {
        test::ScriptedPrompts prompts;
        {
            auto form = openWindow(prompts);
            form->resize(900, 560);
            form->EdBujur->setText("110.5");
            form->EdLintang->setText("-7.25");
            form->CBLokasi->setEditText("Desa Uji");
            form->CBKelasSitus->setCurrentIndex(3);
            form->edTmax->setText("9");
            form->CBKategoriRisiko->setCurrentIndex(3);
            form->ReportEnglish1->trigger();
            form->btnHitungClick();
            form->showSheet(u"TabResult");
            QVERIFY(form->close());
        }
        // Nothing of the data or the run is kept.
        QStringList keys = QSettings().allKeys();
        keys.sort();
        QCOMPARE(keys, QStringList({"report/language", "site/class", "site/latitude",
                                    "site/longitude", "site/place", "site/risk", "site/tmax",
                                    "window/geometry", "window/sheet"}));

        auto again = openWindow(prompts);
        QCOMPARE(again->size(), QSize(900, 560));
        QCOMPARE(again->shownSheet(), QString("TabResult"));
        QCOMPARE(again->EdBujur->text(), QString("110.5"));
        QCOMPARE(again->EdLintang->text(), QString("-7.25"));
        QCOMPARE(again->CBLokasi->currentText(), QString("Desa Uji"));
        QCOMPARE(again->CBKelasSitus->currentIndex(), 3);
        QCOMPARE(again->edTmax->text(), QString("9"));
        QCOMPARE(again->CBKategoriRisiko->currentIndex(), 3);
        QVERIFY(again->ReportEnglish1->isChecked());
        // The site is there to compute, not computed: nothing is shown, nothing changed.
        QVERIFY(!again->state().shownRun());
        QVERIFY(!again->jobModified());
    }

    // A window that does not keep its settings (a test, a check) leaves none and takes none.
    void aWindowWithoutSettingsKeepsNone() {
        data->config.keepsSettings = false;
        test::ScriptedPrompts prompts;
        auto form = openWindow(prompts);
        form->EdBujur->setText("111");
        QVERIFY(form->close());
        QCOMPARE(QSettings().allKeys(), QStringList());
        QSettings().setValue("site/longitude", "112");
        auto again = openWindow(prompts);
        QCOMPARE(again->EdBujur->text(), QString("106.8167"));
    }
};

QTEST_MAIN(WindowMemoryTest)
#include "WindowMemoryTest.moc"
