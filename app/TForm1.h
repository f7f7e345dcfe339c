// The main window: the site, the site class and the bedrock results on the left, the sheets of
// map, hazard maps, chart, report, formula, credits and references on the right. Handlers read the
// controls, call the core and write the controls back.
#pragma once

#include "app/SitePanel.h"
#include "app/StartupData.h"
#include "app/WindowLanguage.h"
#include "results/CalculationRun.h"
#include "results/Chart.h"
#include "results/Job.h"
#include "results/WindowSession.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace kev {

class ChartImage;
class MapBrowser;
class MapSheet;
class PlaceCompleter;
class RunDisplay;
class Prompts;
class SaveActions;
class SitePicker;
class GroundMotionSheet;
class SoilSheet;
class LateralForceSheet;
template <class Sheet> class LazySheetOf;

class TForm1 : public QWidget, public SiteControls {
    Q_OBJECT
public:
    TForm1(StartupConfig config, Prompts& prompts, QWidget* parent = nullptr);
    ~TForm1() override;

    // The sheets are found by their object names ("TabLokasi", "TabSpektra", "TabResult",
    // "TabSheet1" for the credits, ...), never by their place among the tabs.
    void showSheet(QStringView objectName);
    QString shownSheet() const;

    // Loads the place table and the hazard grid. Returns 1 when a data file failed its integrity
    // check (the message has been shown; the program ends without showing the window), else 0.
    // A file that cannot be read is reported and the rest of the loading skipped.
    int FormCreate();
    // Whether FormCreate loaded the whole grid; runs are refused otherwise.
    bool gridLoaded() const { return session_.data.gridLoaded; }

    // Handlers.
    void FormShow();
    void FormResize();
    void btnHitungClick();
    // "Hitung !" pressed, or Enter in a box of the run's input: the run, and its result shown
    // on the chart's sheet (or the report's, where that is shown).
    void btnHitungPress();
    void btnCloseClick();
    void CBKelasSitusClick(int index);
    // "Gunakan kelas ini" on the soil log's sheet: the class box takes the class found, which
    // the runs name as coming from the log until a class is chosen by hand.
    void btnSoilUseClick(int Kelas);
    // A change on the "Gaya Lateral" sheet: the run shown is run again with the building, unless
    // the left panel has changed since it (the sheet then asks for "Hitung").
    void LateralForceChanged();
    // The soil log's sheet changed while the class box holds its class: the box takes the class
    // the log gives now, or, while the log gives none, holds a stale class that no run or save
    // takes until a class is chosen.
    void SoilLogChange();
    void UDTmaxClick();
    void btnSaveClick();
    void CopytoClipboard1Click();
    void SavePdf1Click();
    void SaveSpectrum1Click();
    void btnClrscrClick();
    void Image11Click();
    void CBLokasiClick(int index);
    // A coordinate typed by hand: the site is no longer the named place's, so the name goes.
    void EdKoordinatEdited();
    void btnBrowseClick();
    void btnConvertClick();
    // "Data hazard...": installs a grid from a folder (PGA-SS-S1.CSV and TL.CSV) under a name;
    // it is the grid in use from the next start.
    void btnDataHazardClick();
    // Entered hazard values on or off: the bedrock boxes become editable, and runs read them.
    void CBInputManualClick(bool checked);
    void CBKategoriRisikoClick(int index);
    void CBMCERClick(bool checked);
    // The browser's update notification (Command -1) reads a point picked on the map page.
    void WebBrowser1CommandStateChange(int Command);
    // A double click on the offline map: the picked point goes into the boxes and is calculated.
    void WebBrowser1DblClick();

    // A fresh white chart bitmap the size of the chart sheet.
    void ResizeImage();

    // The job (TForm1Job.cpp): "Simpan Proyek..." (Ctrl+S), "Buka Proyek..." (Ctrl+O), the
    // project dialog, the PDF report's language and the last five jobs.
    void SaveProject1Click();
    void OpenProject1Click();
    void ProjectData1Click();
    // Opens the job at `path`: the window as it was saved, calculated again; false, with the
    // message shown and nothing changed, for a file that is refused.
    bool openJob(const QString& path);
    // A file given to the program: a soil log (.csv) opens on "Klasifikasi Situs", any other
    // file is opened as a job.
    void openFile(const QString& path);
    // The job as the controls hold it.
    Job currentJob() const;
    const ProjectBlock& project() const { return session_.job.project(); }
    bool jobModified() const { return session_.job.modified(); }
    QString jobPath() const { return QString::fromStdString(session_.job.path()); }
    const QStringList& recentJobs() const { return recentJobs_; }
    QAction* SaveProject1 = nullptr;
    QAction* OpenProject1 = nullptr;
    QAction* ProjectData1 = nullptr;
    QAction* ReportEnglish1 = nullptr; // the PDF report in English
    QMenu* RecentJobs1 = nullptr;
    // The window's language, Indonesian or English, at once and from the next start on.
    QMenu* LanguageMenu1 = nullptr;
    QAction* LanguageIndonesian1 = nullptr;
    QAction* LanguageEnglish1 = nullptr;
    void chooseLanguage(Language language);
    // F1: a short help, how the window is used, in its language.
    void showHelp();

    // Controls, named as the window has always named them; those of the left panel are
    // SiteControls.
    QScrollArea* PanelScroll = nullptr; // the left panel, scrolled where the window is low
    QTabWidget* PageControl1 = nullptr;
    QLineEdit* edURL = nullptr;
    QPushButton* btnURL = nullptr;
    MapBrowser* WebBrowser1 = nullptr;
    ChartImage* ImgRsg = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;

    SitePanel* SitePanel1 = nullptr; // the left panel, which holds the SiteControls
    MapSheet* MapSheet1 = nullptr;
    // The sheets made the first time they are shown or asked for here: "Klasifikasi Situs"
    // ("TabSoil"), "Gaya Lateral" ("TabForces") and "Rekaman Gempa" ("TabMotions"). Each is made
    // by its call, in the language of the moment and showing the run shown, if it was not yet.
    SoilSheet* soilSheet();
    LateralForceSheet* forceSheet();
    GroundMotionSheet* motionSheet();

    // What lasts from one run to the next: the loaded data, the run shown, the job.
    const WindowSession& state() const { return session_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Unsaved changes of the job are asked about once.
    void closeEvent(QCloseEvent* event) override;
    // A new language: the window's texts in it (the panel and the sheets retranslate their own).
    void changeEvent(QEvent* event) override;

private:
    // The language, the help and the settings (TForm1Settings.cpp). The language menu, F1 and the
    // keys that turn the sheets.
    void createWindowActions();
    void retranslate();
    // FormCreate's loading of the data.
    int loadData();
    // What the window keeps between starts, in KEV2021.conf (StartupConfig::keepsSettings): its
    // size and place, the sheet, the PDF's language (restoreWindow); the site, class, Tmax and
    // risk category (restoreSite, once the place list is filled).
    void restoreWindow();
    void restoreSite();
    void saveSettings() const;
    void createControls();
    // The left panel, and the wiring of its controls.
    QWidget* createLeftPanel();
    // The sheets on the right, in the order of their tabs.
    QWidget* createPages();
    // The sheets made when first needed, and what the window connects to each when it is made.
    void createLazySheets();
    void connectSoilSheet(SoilSheet& sheet);
    void connectForceSheet(LateralForceSheet& sheet);
    void connectMotionSheet(GroundMotionSheet& sheet);
    void createMapSheet();
    void createChartSheet();
    QSize chartSheetSize() const;
    // The request of a run as the controls hold it now, with the window's grid, place name and
    // soil log.
    SiteRequest screenRequest() const;
    // The building the forces' sheet holds; none while the sheet is not made, whose table of
    // levels is empty until it is.
    std::optional<BuildingTexts> sheetBuilding() const;
    // The message for a box of the run's input left empty; empty while none is.
    QString emptyBoxMessage() const;
    // Whether the results shown belong to the input on screen; the saves and the chart's copy
    // refuse otherwise.
    bool shownIsCurrent() const;
    // A refused input: the result boxes, the report and the chart of the run it replaces are
    // emptied.
    void clearShownRun();
    // The curves the chart shows: with the MCER curves when "MCER" is ticked.
    ChartCurves chartCurves() const;
    // The map service's pages with a key; the offline map without one.
    bool onlineMap() const { return !config_.mapKey.empty(); }

    StartupConfig config_;
    WindowSession session_;
    Prompts& prompts_;
    bool shown_ = false;
    std::unique_ptr<SaveActions> saves_;
    QObject* sheetWatch_ = nullptr;       // the sheet area's resizes, to FormResize
    std::unique_ptr<RunDisplay> display_; // the run shown, in the panel, the sheets and the chart
    PlaceCompleter* places_ = nullptr;    // the place box's completion
    SitePicker* picker_ = nullptr;        // the site picked on the map or in the place box

    // The tabs of the sheets made when first needed.
    LazySheetOf<SoilSheet>* soilTab_ = nullptr;
    LazySheetOf<LateralForceSheet>* forceTab_ = nullptr;
    LazySheetOf<GroundMotionSheet>* motionTab_ = nullptr;
    // The refusal of a run or save while the class box's class is stale; false when it is not.
    bool refuseStaleClass();

    // The job (TForm1Job.cpp).
    void createJobActions();
    bool saveJob();
    // A change of the run's input or the project, unless a job is being applied.
    void jobChanged();
    void showJobTitle();
    void rememberJob(const QString& path);
    void showRecentJobs();
    // What the PDF report prints besides the run.
    ReportPrint reportPrint() const;
    QString windowTitle_; // the title without the job
    // The texts of the window's own actions and menus, in its language.
    WindowTexts texts_{staticMetaObject};
    // The PDF report's language was chosen, by hand or by the job opened; until then it is the
    // window's.
    bool reportLanguageChosen_ = false;
    QStringList recentJobs_;
    QString lastJobFolder_;
};

} // namespace kev
