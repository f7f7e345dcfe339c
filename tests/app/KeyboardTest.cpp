// The window by keyboard: Tab runs through the left panel in reading order, and each button, box
// and label of the panel has an access key of its own in either language. Runs offscreen.
#include "ScriptedPrompts.h"
#include "TestGrid.h"
#include "WindowData.h"
#include "app/TForm1.h"
#include "app/WindowLanguage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace kev;

namespace {

// The access key of a text ("Li&ntang": 'n'), or none.
QChar accessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toLower();
        ++i;
    }
    return {};
}

} // namespace

class KeyboardTest : public QObject {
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
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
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

    // From "Data hazard..." on the title line down the rows, left to right; the arrows of Tmax
    // are left to the mouse and the arrow keys.
    void tabRunsThroughThePanelInReadingOrder() {
        open();
        form->btnDataHazard->setFocus();
        QStringList reached;
        for (int step = 0; step < 30; ++step) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            if (qobject_cast<QComboBox*>(focused->parentWidget()))
                focused = focused->parentWidget();
            if (!form->PanelScroll->isAncestorOf(focused))
                break;
            reached << focused->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const QStringList expected = {"btnDataHazard", "CBLokasi", "EdBujur",          "EdLintang",
                                      "btnHitung",     "btnClose", "btnBrowse",        "btnClrscr",
                                      "CBInputManual", "edPGA",    "edPGAm",           "edSs",
                                      "edS1",          "edTL",     "CBKelasSitus",     "btnSave",
                                      "btnSaveMore",   "edTmax",   "CBKategoriRisiko", "CBMCER",
                                      "edKDS"};
        QCOMPARE(reached.join(u' '), expected.join(u' '));
    }

    // F1 shows the short help in the window's language; Ctrl+PgDn and Ctrl+PgUp turn the sheets
    // wherever the focus is.
    void helpAndSheetsByKeyboard() {
        open();
        form->EdBujur->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(prompts->messages.size(), 2);
        QVERIFY(prompts->messages.last().contains("F1 menampilkan bantuan ini"));
        QVERIFY(setWindowLanguage(Language::English));
        QCoreApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QVERIFY(prompts->messages.last().contains("F1 shows this help"));

        const int shown = form->PageControl1->currentIndex();
        const int count = form->PageControl1->count();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(form->PageControl1->currentIndex(), (shown + 1) % count);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(form->PageControl1->currentIndex(), (shown + count - 1) % count);
        QCOMPARE(QApplication::focusWidget(), form->EdBujur);
    }

    void everyControlHasItsOwnAccessKey_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("Indonesian") << Language::Indonesian;
        QTest::newRow("English") << Language::English;
    }
    // The labels and buttons of the panel each have a key, none shared; a label's key moves the
    // focus into its box, a button's presses it.
    void everyControlHasItsOwnAccessKey() {
        QFETCH(Language, language);
        open();
        QVERIFY(setWindowLanguage(language));
        QCoreApplication::processEvents();
        QMap<QChar, QString> keys;
        QStringList without;
        for (QWidget* widget : form->SitePanel1->findChildren<QWidget*>()) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(widget);
                     button && !button->text().isEmpty() && button->isVisibleTo(form.get()))
                text = button->text();
            else
                continue;
            const QChar key = accessKey(text);
            if (key.isNull()) {
                without << widget->objectName();
                continue;
            }
            QVERIFY2(!keys.contains(key), qPrintable(QString("%1 of %2 is also %3's")
                                                         .arg(key)
                                                         .arg(widget->objectName(), keys[key])));
            keys.insert(key, widget->objectName());
        }
        QVERIFY2(without.isEmpty(), qPrintable(without.join(' ')));
        QVERIFY(keys.size() >= 19);

        // The longitude's label moves the focus into its box; "Hitung !" calculates.
        const auto keyOf = [&keys](const char* name) {
            for (auto it = keys.cbegin(); it != keys.cend(); ++it)
                if (it.value() == QLatin1String(name))
                    return it.key();
            return QChar();
        };
        QTest::keyClick(form.get(), keyOf("Label2").toLatin1(), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), form->EdBujur);
        QVERIFY(!form->state().shownRun());
        QTest::keyClick(form.get(), keyOf("btnHitung").toLatin1(), Qt::AltModifier);
        QTRY_VERIFY(form->state().shownRun()); // a button's key clicks it after a moment
    }
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
