/*
 * Builds the main window and wires it: the site panel on the left, the tabbed sheets on the right,
 * and the signals that lead from both to the handlers. Construction runs in a fixed order, because
 * later steps dereference what earlier ones made: the panel's controls first, then the sheets,
 * then the run display that draws on them, then the job's actions. Resizing the sheet area and
 * ticking the MCER box both end in FormResize, which redraws through the run display. Three costly
 * sheets exist at first only as tabs, and are connected when they are made.
 */
#include "app/TForm1.h"

#include "app/ChartImage.h"
#include "app/GroundMotionSheet.h"
#include "app/InformationSheets.h"
#include "app/LateralForceSheet.h"
#include "app/LazySheet.h"
#include "app/MapBrowser.h"
#include "app/MapSheet.h"
#include "app/PlaceCompleter.h"
#include "app/Prompts.h"
#include "app/RunDisplay.h"
#include "app/SaveActions.h"
#include "app/SaveDialogs.h"
#include "app/SitePicker.h"
#include "app/SoilSheet.h"
#include "app/UpDown.h"
#include "app/WindowLanguage.h"
#include "app/WindowSize.h"
#include "data/Format.h"
#include "data/Version.h"
#include "location/MapAddress.h"
#include "render/QtCanvas.h"
#include "render/Utf8Text.h"
#include "results/Report.h"
#include "seismic/SiteClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kev {

namespace {

const char* const kSoilSheetCaption = QT_TRANSLATE_NOOP("kev::Sheets", "Klasifikasi Situs");

} // namespace

// The window keeps only a reference to prompts, so that object must outlive it. config is moved
// from here, so later code reads config_.
TForm1::TForm1(StartupConfig config, Prompts& prompts, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), prompts_(prompts) {
    setObjectName(QStringLiteral("Form1"));
    // Set before createControls, because createJobActions, reached through createPages, keeps this
    // title as the base to which it adds the job's name and the unsaved mark.
    setWindowTitle(QString::fromLatin1(kProgramName) + QStringLiteral(", ") +
                   fromUtf8(gridNotice(config_.gridIdentity)));
    setFont(sansFont(8));
    sizeOpeningWindow(*this);
    createControls();
    // Comes last: it restores the sheet among other things, so the tabs must exist, and the sheet
    // it brings back replaces the chart that createPages put in front.
    restoreWindow();
}

// The sheet area's watch goes first: it calls FormResize, which needs the members that go next.
TForm1::~TForm1() {
    // Child widgets outlive the members: display_ is destroyed once this body ends, while the
    // sheets are deleted later, by QWidget's destructor.
    delete sheetWatch_;
}

void TForm1::createControls() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createLeftPanel();
    PanelScroll = new SitePanelScroll(SitePanel1, this);
    layout->addWidget(PanelScroll);
    // Stretch 1 against the panel's 0 gives the sheets the extra width when the window grows.
    layout->addWidget(createPages(), 1);
}

QWidget* TForm1::createLeftPanel() {
    SitePanel1 = new SitePanel(fromUtf8(gridNotice(config_.gridIdentity)), this);
    // Copies the panel's control pointers into the window's own SiteControls base, so that
    // btnHitung, CBLokasi and the others can be used here by name. The connections below depend on
    // it.
    static_cast<SiteControls&>(*this) = *SitePanel1;
    connect(SitePanel1, &SitePanel::logoClicked, this, &TForm1::Image11Click);
    connect(btnHitung, &QPushButton::clicked, this, &TForm1::btnHitungPress);
    connect(btnClose, &QPushButton::clicked, this, &TForm1::btnCloseClick);
    connect(btnClrscr, &QPushButton::clicked, this, &TForm1::btnClrscrClick);
    connect(btnSave, &QPushButton::clicked, this, &TForm1::btnSaveClick);
    // activated reports only the user's choice, so the setCurrentIndex in openJob does not run
    // this handler.
    connect(CBKelasSitus, &QComboBox::activated, this, &TForm1::CBKelasSitusClick);
    connect(UDTmax, &UpDown::clicked, this, &TForm1::UDTmaxClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TForm1::btnBrowseClick);
    connect(btnConvert, &QPushButton::clicked, this, &TForm1::btnConvertClick);
    connect(btnDataHazard, &QToolButton::clicked, this, &TForm1::btnDataHazardClick);
    // Unlike activated, toggled is also emitted when code changes the tick.
    connect(CBInputManual, &QCheckBox::toggled, this, &TForm1::CBInputManualClick);
    connect(CBKategoriRisiko, &QComboBox::activated, this, &TForm1::CBKategoriRisikoClick);
    connect(CBMCER, &QCheckBox::toggled, this, &TForm1::CBMCERClick);
    // A choice in the opened list or a step with the arrow keys; typed text is completed below.
    connect(CBLokasi, &QComboBox::activated, this, &TForm1::CBLokasiClick);
    places_ = new PlaceCompleter(CBLokasi, session_.data.placeList);
    connect(places_, &PlaceCompleter::completed, this, &TForm1::CBLokasiClick);
    // textEdited is not emitted by setText, so coordinates written by the program do not count as
    // typed by hand.
    for (QLineEdit* box : {EdBujur, EdLintang})
        connect(box, &QLineEdit::textEdited, this, &TForm1::EdKoordinatEdited);
    // Enter in a box of the run's input calculates, as "Hitung !" does.
    for (QLineEdit* box : {EdBujur, EdLintang, edTmax, edPGA, edSs, edS1, edTL})
        connect(box, &QLineEdit::returnPressed, this, &TForm1::btnHitungPress);
    return SitePanel1;
}

// Tabs stand in the order of the calls that add them. Other code finds sheets by object name, so a
// new sheet may go anywhere in the row.
QWidget* TForm1::createPages() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(panel);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    useCompactTabs(PageControl1);
    layout->addWidget(PageControl1);

    createMapSheet();
    addHazardMapSheets(PageControl1);
    createChartSheet();
    Memo1 = addReportSheet(PageControl1);
    const ReferenceSheets references = addReferenceSheets(PageControl1);
    Memo2 = references.Memo2;
    Memo3 = references.Memo3;
    createLazySheets();
    // Needs the chart, the report and both lazy tabs, which are dereferenced here, and must itself
    // exist before the resize watch below, whose FormResize dereferences display_. Size and curves
    // are passed as functions, so they are read when asked for and not fixed now.
    display_ = std::make_unique<RunDisplay>(
        session_, RunDisplay::Parts{*SitePanel1, *ImgRsg, *Memo1, *motionTab_, *forceTab_},
        [this] { return chartSheetSize(); }, [this] { return chartCurves(); });
    createJobActions();
    // The chart and the report are what the window is for: it opens on the chart.
    showSheet(u"TabSpektra");

    // All sheets share the page area; the chart bitmap follows its size.
    sheetWatch_ = followSheetArea(*PageControl1, [this] { FormResize(); });
    return panel;
}

// The soil log's, the forces' and the records' sheets are seldom all used: each is made when it is
// first shown or asked for, which keeps their making out of the window's start.
void TForm1::createLazySheets() {
    // The first function makes the sheet, the second connects it.
    soilTab_ = new LazySheetOf<SoilSheet>(
        QStringLiteral("TabSoil"), [this] { return new SoilSheet(prompts_); },
        [this](SoilSheet& sheet) { connectSoilSheet(sheet); });
    addCaptionedTab(PageControl1, soilTab_, kSoilSheetCaption);
    forceTab_ = new LazySheetOf<LateralForceSheet>(
        QStringLiteral("TabForces"), [this] { return new LateralForceSheet(prompts_); },
        [this](LateralForceSheet& sheet) { connectForceSheet(sheet); });
    addCaptionedTab(PageControl1, forceTab_, QT_TRANSLATE_NOOP("kev::Sheets", "Gaya Lateral"));
    motionTab_ = new LazySheetOf<GroundMotionSheet>(
        QStringLiteral("TabMotions"), [this] { return new GroundMotionSheet(prompts_); },
        [this](GroundMotionSheet& sheet) { connectMotionSheet(sheet); });
    addCaptionedTab(PageControl1, motionTab_, QT_TRANSLATE_NOOP("kev::Sheets", "Rekaman Gempa"));
}

// Each sheet's changes are also changes of the job, after the window's own handling of them.
void TForm1::connectSoilSheet(SoilSheet& sheet) {
    // Qt calls slots in the order they were connected, so the class box has taken the class before
    // jobChanged runs.
    connect(&sheet, &SoilSheet::classChosen, this, &TForm1::btnSoilUseClick);
    connect(&sheet, &SoilSheet::logChanged, this, &TForm1::SoilLogChange);
    connect(&sheet, &SoilSheet::classChosen, this, &TForm1::jobChanged);
}

void TForm1::connectForceSheet(LateralForceSheet& sheet) {
    connect(&sheet, &LateralForceSheet::buildingChanged, this, &TForm1::LateralForceChanged);
    connect(&sheet, &LateralForceSheet::buildingChanged, this, &TForm1::jobChanged);
    // A sheet made after a run takes over the run shown at once; display_ is still null while
    // createPages is building the tabs.
    if (display_)
        display_->showOn(sheet);
}

void TForm1::connectMotionSheet(GroundMotionSheet& sheet) {
    connect(&sheet, &GroundMotionSheet::changed, this, &TForm1::jobChanged);
    if (display_)
        display_->showOn(sheet);
}

// Asking for the sheet makes it. Code that only wants to look, such as currentJob, uses made() on
// the tab and accepts null.
SoilSheet* TForm1::soilSheet() {
    return soilTab_->sheet();
}

LateralForceSheet* TForm1::forceSheet() {
    return forceTab_->sheet();
}

GroundMotionSheet* TForm1::motionSheet() {
    return motionTab_->sheet();
}

void TForm1::createChartSheet() {
    ImgRsg = new ChartImage;
    addSheet(PageControl1, "TabSpektra", QT_TRANSLATE_NOOP("kev::Sheets", "Grafik Respons Spektra"),
             ImgRsg);
    connect(ImgRsg->CopytoClipboard1, &QAction::triggered, this, &TForm1::CopytoClipboard1Click);
    connect(ImgRsg->SavePdf1, &QAction::triggered, this, &TForm1::SavePdf1Click);
    connect(ImgRsg->SaveSpectrum1, &QAction::triggered, this, &TForm1::SaveSpectrum1Click);
    // Takes the chart by reference, so ImgRsg comes first. The check is a function, so whether the
    // results are current is judged when it is called.
    saves_ = std::make_unique<SaveActions>(this, prompts_, session_, *ImgRsg, btnSaveMore,
                                           [this] { return shownIsCurrent(); });
}

// Measures the area the sheets share, not the chart, so the answer does not depend on which sheet
// is in front.
QSize TForm1::chartSheetSize() const {
    return sheetArea(*PageControl1)->size();
}

void TForm1::ResizeImage() {
    display_->resetChart();
}

void TForm1::FormResize() {
    display_->redraw();
}

ChartCurves TForm1::chartCurves() const {
    return CBMCER->isChecked() ? ChartCurves::DesignAndMcer : ChartCurves::Design;
}

// The new state is ignored because chartCurves reads the box itself.
void TForm1::CBMCERClick(bool) {
    FormResize();
}

// Goes through closeEvent, where cancelling the question about unsaved changes keeps the window
// open.
void TForm1::btnCloseClick() {
    close();
}

// An unknown name leaves the current sheet in front.
void TForm1::showSheet(QStringView objectName) {
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->widget(i)->objectName() == objectName)
            PageControl1->setCurrentIndex(i);
}

// Empty when there is no current sheet, which then matches no sheet name a caller compares it
// with.
QString TForm1::shownSheet() const {
    const QWidget* sheet = PageControl1->currentWidget();
    return sheet ? sheet->objectName() : QString();
}

} // namespace kev
