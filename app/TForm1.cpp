#include "app/TForm1.h"

#include "app/ChartImage.h"
#include "app/GroundMotionSheet.h"
#include "app/InformationSheets.h"
#include "app/LateralForceSheet.h"
#include "app/MapBrowser.h"
#include "app/MapSheet.h"
#include "app/OfflineMapData.h"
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
#include "location/MapPage.h"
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
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace kev {

namespace {

const char* const kFormShowNote = QT_TRANSLATE_NOOP(
    "kev::TForm1",
    "CATATAN: periksalah daerah dengan kontur yang lebih rapat dari 0,1 derajat; hasil "
    "interpolasi di sana dapat lebih kecil daripada nilai sebenarnya.");
const char* const kSoilSheetCaption = QT_TRANSLATE_NOOP("kev::Sheets", "Klasifikasi Situs");
// A run on a grid that did not load would compute from zeros; %1 is the failed file's error.
const char* const kGridNotLoadedMessage = QT_TRANSLATE_NOOP(
    "kev::TForm1", "Tidak ada yang dihitung: grid hazard tidak termuat seluruhnya.\n%1");

} // namespace

TForm1::TForm1(StartupConfig config, Prompts& prompts, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), prompts_(prompts) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kProgramName) + QStringLiteral(", ") +
                   fromUtf8(gridNotice(config_.gridIdentity)));
    setFont(sansFont(8));
    sizeOpeningWindow(*this);
    createControls();
    restoreWindow();
}

// The sheet area's watch goes first: it calls FormResize, which needs the members that go next.
TForm1::~TForm1() {
    delete sheetWatch_;
}

void TForm1::createControls() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createLeftPanel();
    PanelScroll = new SitePanelScroll(SitePanel1, this);
    layout->addWidget(PanelScroll);
    layout->addWidget(createPages(), 1);
}

QWidget* TForm1::createLeftPanel() {
    SitePanel1 = new SitePanel(fromUtf8(gridNotice(config_.gridIdentity)), this);
    static_cast<SiteControls&>(*this) = *SitePanel1;
    connect(SitePanel1, &SitePanel::logoClicked, this, &TForm1::Image11Click);
    connect(btnHitung, &QPushButton::clicked, this, &TForm1::btnHitungPress);
    connect(btnClose, &QPushButton::clicked, this, &TForm1::btnCloseClick);
    connect(btnClrscr, &QPushButton::clicked, this, &TForm1::btnClrscrClick);
    connect(btnSave, &QPushButton::clicked, this, &TForm1::btnSaveClick);
    connect(CBKelasSitus, &QComboBox::activated, this, &TForm1::CBKelasSitusClick);
    connect(UDTmax, &UpDown::clicked, this, &TForm1::UDTmaxClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TForm1::btnBrowseClick);
    connect(btnConvert, &QPushButton::clicked, this, &TForm1::btnConvertClick);
    connect(btnDataHazard, &QToolButton::clicked, this, &TForm1::btnDataHazardClick);
    connect(CBInputManual, &QCheckBox::toggled, this, &TForm1::CBInputManualClick);
    connect(CBKategoriRisiko, &QComboBox::activated, this, &TForm1::CBKategoriRisikoClick);
    connect(CBMCER, &QCheckBox::toggled, this, &TForm1::CBMCERClick);
    // A choice in the opened list or a step with the arrow keys; typed text is completed below.
    connect(CBLokasi, &QComboBox::activated, this, &TForm1::CBLokasiClick);
    places_ = new PlaceCompleter(CBLokasi, session_.data.placeList);
    connect(places_, &PlaceCompleter::completed, this, &TForm1::CBLokasiClick);
    for (QLineEdit* box : {EdBujur, EdLintang})
        connect(box, &QLineEdit::textEdited, this, &TForm1::EdKoordinatEdited);
    // Enter in a box of the run's input calculates, as "Hitung !" does.
    for (QLineEdit* box : {EdBujur, EdLintang, edTmax, edPGA, edSs, edS1, edTL})
        connect(box, &QLineEdit::returnPressed, this, &TForm1::btnHitungPress);
    return SitePanel1;
}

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
    SoilSheet1 = new SoilSheet(prompts_);
    SoilSheet1->setObjectName(QStringLiteral("TabSoil"));
    addCaptionedTab(PageControl1, SoilSheet1, kSoilSheetCaption);
    connect(SoilSheet1, &SoilSheet::classChosen, this, &TForm1::btnSoilUseClick);
    LateralForceSheet1 = new LateralForceSheet(prompts_);
    LateralForceSheet1->setObjectName(QStringLiteral("TabForces"));
    addCaptionedTab(PageControl1, LateralForceSheet1,
                    QT_TRANSLATE_NOOP("kev::Sheets", "Gaya Lateral"));
    connect(LateralForceSheet1, &LateralForceSheet::buildingChanged, this,
            &TForm1::LateralForceChanged);
    connect(SoilSheet1, &SoilSheet::logChanged, this, &TForm1::SoilLogChange);
    GroundMotionSheet1 = new GroundMotionSheet(prompts_);
    GroundMotionSheet1->setObjectName(QStringLiteral("TabMotions"));
    addCaptionedTab(PageControl1, GroundMotionSheet1,
                    QT_TRANSLATE_NOOP("kev::Sheets", "Rekaman Gempa"));
    display_ = std::make_unique<RunDisplay>(
        session_,
        RunDisplay::Parts{*SitePanel1, *ImgRsg, *Memo1, *GroundMotionSheet1, *LateralForceSheet1},
        [this] { return chartSheetSize(); }, [this] { return chartCurves(); });
    createJobActions();
    // The chart and the report are what the window is for: it opens on the chart.
    showSheet(u"TabSpektra");

    // All sheets share the page area; the chart bitmap follows its size.
    sheetWatch_ = followSheetArea(*PageControl1, [this] { FormResize(); });
    return panel;
}

void TForm1::createMapSheet() {
    MapSheet1 = new MapSheet(onlineMap(), config_.withBrowser);
    addCaptionedTab(PageControl1, MapSheet1, QT_TRANSLATE_NOOP("kev::Sheets", "Lokasi"));
    edURL = MapSheet1->edURL;
    btnURL = MapSheet1->btnURL;
    WebBrowser1 = MapSheet1->WebBrowser1;
    connect(WebBrowser1, &MapBrowser::updateCommands, this,
            [this] { WebBrowser1CommandStateChange(-1); });
    connect(WebBrowser1, &MapBrowser::calculateRequested, this, &TForm1::WebBrowser1DblClick);
    picker_ = new SitePicker(*SitePanel1, *places_, *WebBrowser1, session_.data, this);
    // The offline map shows the places and the grid as FormCreate has loaded them.
    WebBrowser1->setOfflineMapData([this] {
        const LoadedData& data = session_.data;
        return offlineMapData(data.placeList, data.TABKOTA,
                              data.gridLoaded ? &data.TABVAL : nullptr, config_.gridIdentity);
    });
}

void TForm1::createChartSheet() {
    ImgRsg = new ChartImage;
    addSheet(PageControl1, "TabSpektra", QT_TRANSLATE_NOOP("kev::Sheets", "Grafik Respons Spektra"),
             ImgRsg);
    connect(ImgRsg->CopytoClipboard1, &QAction::triggered, this, &TForm1::CopytoClipboard1Click);
    connect(ImgRsg->SavePdf1, &QAction::triggered, this, &TForm1::SavePdf1Click);
    connect(ImgRsg->SaveSpectrum1, &QAction::triggered, this, &TForm1::SaveSpectrum1Click);
    saves_ = std::make_unique<SaveActions>(this, prompts_, session_, *ImgRsg, btnSaveMore,
                                           [this] { return shownIsCurrent(); });
}

int TForm1::FormCreate() {
    const int result = loadData();
    // The site of the last session, over the place list's empty box.
    restoreSite();
    return result;
}

int TForm1::loadData() {
    SitePanel1->clearPlaces();
    const auto answer = [](LoadStep step) { return step == LoadStep::Refused ? 1 : 0; };
    if (const LoadStep places = loadPlaceData(this, prompts_, config_, session_.data);
        places != LoadStep::Loaded)
        return answer(places);
    SitePanel1->showPlaces(session_.data.placeList);
    if (const LoadStep grid = loadGridData(this, prompts_, config_, session_.data);
        grid != LoadStep::Loaded)
        return answer(grid);
    // The map service's page with its key; without a key FormShow opens the offline map.
    if (onlineMap())
        WebBrowser1->loadHtml(QString::fromStdString(mapPageHtml(config_.mapKey)));
    return 0;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        // A screen of another pixel ratio: the chart is drawn again at the new one.
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm1::FormResize);
        // After the window is on screen, so that the note stands in front of it.
        QMetaObject::invokeMethod(this, &TForm1::FormShow, Qt::QueuedConnection);
    }
}

void TForm1::FormShow() {
    prompts_.message(this, tr(kFormShowNote));
    MapSheet1->showOpeningView();
}

QSize TForm1::chartSheetSize() const {
    return sheetArea(*PageControl1)->size();
}

void TForm1::ResizeImage() {
    display_->resetChart();
}

void TForm1::FormResize() {
    display_->redraw();
}

void TForm1::btnHitungClick() {
    // Entered values need no grid.
    if (!session_.data.gridLoaded && !CBInputManual->isChecked()) {
        prompts_.message(this,
                         tr(kGridNotLoadedMessage).arg(fromUtf8(session_.data.gridLoadFailure)));
        return;
    }
    if (refuseStaleClass())
        return;
    SiteRequest request = screenRequest();
    // The map moves to the site even when the run is refused; entered values name no site.
    if (!request.entered)
        MapSheet1->showSite(request.lonText, request.latText);
    // An empty box is named, before the request's reading would call it no number.
    if (const QString empty = emptyBoxMessage(); !empty.isEmpty()) {
        session_.refuse();
        clearShownRun();
        prompts_.message(this, empty);
        return;
    }
    const SiteRead read = readSiteRequest(std::move(request));
    const RunResult run = runCalculation(session_.data.TABVAL, read);
    // The class box shows the entry that was asked for, never a text that was not.
    CBKelasSitus->setCurrentIndex(run.Kelas);
    if (!session_.take(read.request, run)) {
        clearShownRun();
        prompts_.message(this, fromUtf8(refusalText(*run.refusal, windowLanguage())));
        return;
    }
    if (!read.request.entered)
        WebBrowser1->markSite({run.Lintang, run.Bujur});
    display_->show(run);
}

void TForm1::btnHitungPress() {
    btnHitungClick();
    // The result is shown: the chart, unless the report already is.
    if (session_.shownRun() && shownSheet() != u"TabResult")
        showSheet(u"TabSpektra");
}

QString TForm1::emptyBoxMessage() const {
    const bool entered = CBInputManual->isChecked();
    const struct {
        const QLineEdit* box;
        const char* name;
        bool asked;
    } boxes[] = {
        {EdBujur, QT_TR_NOOP("Bujur"), !entered},
        {EdLintang, QT_TR_NOOP("Lintang"), !entered},
        {edSs, "Ss", entered},
        {edS1, "S1", entered},
        {edTL, "TL", entered},
        {edTmax, "Tmax", true},
    };
    for (const auto& box : boxes)
        if (box.asked && box.box->text().trimmed().isEmpty())
            return tr("Kotak %1 kosong: ketikkan nilainya.").arg(tr(box.name));
    return {};
}

SiteRequest TForm1::screenRequest() const {
    SiteRequest request = SitePanel1->request();
    request.grid = config_.gridIdentity;
    const std::string typedPlace = request.placeText;
    request.placeText = placeNameOfText(session_.data.placeList, session_.data.placeNames,
                                        CBLokasi->currentIndex(), typedPlace);
    request.soil = SitePanel1->classFromLog();
    request.building = LateralForceSheet1->texts();
    return request;
}

bool TForm1::shownIsCurrent() const {
    return session_.showsResultsOf(screenRequest());
}

void TForm1::clearShownRun() {
    display_->clear();
}

void TForm1::CBInputManualClick(bool checked) {
    SitePanel1->setEnteredValues(checked);
}

void TForm1::CBKategoriRisikoClick(int) {
    btnHitungClick();
}

ChartCurves TForm1::chartCurves() const {
    return CBMCER->isChecked() ? ChartCurves::DesignAndMcer : ChartCurves::Design;
}

void TForm1::CBMCERClick(bool) {
    FormResize();
}

void TForm1::btnCloseClick() {
    close();
}

void TForm1::LateralForceChanged() {
    const RunResult* shown = session_.shownRun();
    SiteTexts before = screenRequest();
    before.building = session_.labels().building;
    if (shown && session_.showsResultsOf(before))
        btnHitungClick();
    else
        LateralForceSheet1->showRun(nullptr);
}

void TForm1::UDTmaxClick() {
    btnHitungClick();
}

void TForm1::showSheet(QStringView objectName) {
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->widget(i)->objectName() == objectName)
            PageControl1->setCurrentIndex(i);
}

QString TForm1::shownSheet() const {
    const QWidget* sheet = PageControl1->currentWidget();
    return sheet ? sheet->objectName() : QString();
}

void TForm1::CBLokasiClick(int index) {
    if (index <= 0 || !PlaceTable::contains(index))
        return;
    picker_->showPlaceSite(index);
    const KotaRec& place = session_.data.TABKOTA[index];
    showSheet(u"TabLokasi");
    MapSheet1->showPlace(place.lintang, place.bujur);
}

void TForm1::EdKoordinatEdited() {
    places_->clear();
}

void TForm1::btnBrowseClick() {
    MapSheet1->browse(toUtf8(EdBujur->text()), toUtf8(EdLintang->text()));
}

void TForm1::WebBrowser1CommandStateChange(int Command) {
    if (Command != -1)
        return;
    picker_->readPickedPoint();
}

void TForm1::WebBrowser1DblClick() {
    // The reading of the picked point goes ahead of the run in the page's queue of scripts.
    WebBrowser1CommandStateChange(-1);
    QPointer<TForm1> alive(this);
    WebBrowser1->readInputs([alive](const std::vector<PageInput>&) {
        if (alive)
            alive->btnHitungClick();
    });
}

} // namespace kev
