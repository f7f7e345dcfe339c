// The window's left panel: the logos, the grid's notice and the group of the site's controls (the
// place, the coordinates, the bedrock values, the site class, Tmax, the risk category and the
// design category), laid out by layouts so that every text has the room its font measures.
// It reads its controls into the request of a run and writes a run's values into its boxes; what
// the buttons do is wired by the window.
#pragma once

#include "app/WindowLanguage.h"
#include "results/CalculationRun.h"
#include "results/Job.h"

#include <QScrollArea>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QStringListModel;
class QToolButton;

namespace kev {

class UpDown;

// The left panel's logos decoded on a thread of their own for the next panel made, while this
// lives: the program makes one as its start begins, so that its window waits for no picture.
// One at a time; it waits for its thread when it goes.
class LogosReadAside {
public:
    LogosReadAside();
    ~LogosReadAside();
    LogosReadAside(const LogosReadAside&) = delete;
    LogosReadAside& operator=(const LogosReadAside&) = delete;

private:
    struct Decoding;
    std::unique_ptr<Decoding> decoding_;
};

// The controls of the left panel, named as the window has always named them; the window holds
// them under the same names.
struct SiteControls {
    QLabel* Image7 = nullptr;
    QLabel* Image11 = nullptr;
    QLabel* Label15 = nullptr;
    QToolButton* btnDataHazard = nullptr; // on the group's title line
    QComboBox* CBLokasi = nullptr;
    QLineEdit* EdBujur = nullptr;
    QLineEdit* EdLintang = nullptr;
    QPushButton* btnHitung = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnClrscr = nullptr;
    QPushButton* btnConvert = nullptr;
    QCheckBox* CBInputManual = nullptr; // the run takes PGA, Ss, S1 and TL as typed
    QLineEdit* edPGA = nullptr;
    QLineEdit* edPGAm = nullptr;
    QLineEdit* edSs = nullptr;
    QLineEdit* edS1 = nullptr;
    QLineEdit* edTL = nullptr;
    QComboBox* CBKelasSitus = nullptr;
    QPushButton* btnSave = nullptr;
    QToolButton* btnSaveMore = nullptr; // at btnSave's end: the chart menu's saves
    QLineEdit* edTmax = nullptr;
    UpDown* UDTmax = nullptr;
    QComboBox* CBKategoriRisiko = nullptr; // "-" (none), then I to IV
    QCheckBox* CBMCER = nullptr;           // the chart also shows the MCER curves
    QLineEdit* edKDS = nullptr;            // the seismic design category of the run shown
};

class SitePanel : public QWidget, public SiteControls {
    Q_OBJECT
public:
    // `notice` is the grid's notice above the group.
    explicit SitePanel(const QString& notice, QWidget* parent = nullptr);

    // The run's input as the controls hold it: the site's texts, Tmax, the class entry asked for
    // (-1 when the typed text names none), the risk category and, with "Manual", the entered
    // values. The place is the place box's text; the grid, the soil log and the print are the
    // window's.
    SiteRequest request() const;
    // The values of an accepted run: PGAm and the design category, and the bedrock values of a
    // run from the grid. A value the run does not have leaves its box empty; entered values stay
    // as they were typed.
    void showRun(const RunResult& run);
    // No run shown: the result boxes empty; entered values stay as they were typed.
    void clearRun();
    // The site, Tmax, the risk category, the MCER curves and the entered values of a job; the
    // class is set by the window, which knows whether it comes from a soil log.
    void showJob(const Job& job);

    // The site's longitude and latitude, as texts.
    void showPoint(std::string_view lonText, std::string_view latText);
    // The place list: only "Input Pemakai", as before the place table loads.
    void clearPlaces();
    // The place list's entries after "Input Pemakai", and the place box empty.
    void showPlaces(const std::vector<std::string>& list);
    // Entered hazard values on or off: the bedrock boxes become editable, or show results.
    void setEnteredValues(bool entered);
    // The note under the coordinates that the site lies at sea, shown or hidden.
    void showSeaNote(bool atSea);
    // The class label names the soil log while the class comes from it, and says when the class
    // came from a log that has changed since and gives none (`stale`).
    // The panel keeps it: the runs and the job take the class's source from here.
    void showClassSource(const std::optional<SoilClassSource>& fromLog, bool stale = false);
    // The soil log's class while the class box holds it.
    const std::optional<SoilClassSource>& classFromLog() const { return classFromLog_; }
    // Whether the class box holds the class of a soil log that no longer gives one.
    bool classStale() const { return classStale_; }
    // Whether the class box's class came from the soil log's sheet, stale or not.
    bool classFollowsLog() const { return classFromLog_ || classStale_; }

    QGroupBox* GroupBox1 = nullptr; // the group of the site's controls
    QLabel* LabelSea = nullptr;     // the site lies at sea

signals:
    // The right-hand logo was clicked.
    void logoClicked();

protected:
    bool event(QEvent* event) override;
    // A new language: every text again, and the class entries in it.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // As wide as the panel has always been, or as its texts need; as high as its rows.
    void fitSize();
    // The place box's entries.
    QStringListModel& placeModel() const;
    QLayout* createLogos();
    QWidget* createGroup();
    // The rows of the group, top to bottom.
    void createSiteRows(QGridLayout* grid);
    void createBedrockRows(QGridLayout* grid);
    void createClassRows(QGridLayout* grid); // the class and "Save Graph and Text"
    void createTmaxRow(QGridLayout* grid);
    void createCategoryRows(QGridLayout* grid); // the risk and the design category
    void setTabOrder();
    // The class list's entries in the window's language.
    void showClassNames();
    QString saveMenuHint() const;
    // The buttons that stand over another control: "Data hazard..." on the group's title line,
    // the save menu's arrow at the save button's end.
    void placeOverlaidButtons();

    WindowTexts texts_{staticMetaObject};
    // What showClassSource showed last, shown again in a new language.
    std::optional<SoilClassSource> classFromLog_;
    bool classStale_ = false;
};

// The left panel in a scroll area as wide as the panel, with its scroll bar where the panel is
// higher than the window. A control of the panel that takes the focus is scrolled into view whole.
class SitePanelScroll : public QScrollArea {
public:
    SitePanelScroll(SitePanel* panel, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitWidth();
    void showFocused(QWidget* focused);
};

} // namespace kev
