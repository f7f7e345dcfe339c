#include "app/TForm1.h"

#include "app/ChartImage.h"
#include "app/GridInstallDialog.h"
#include "app/LazyPicture.h"
#include "app/MapBrowser.h"
#include "app/MapSheet.h"
#include "app/OfflineMapScheme.h"
#include "app/PlaceCompleter.h"
#include "app/Prompts.h"
#include "app/ResultFiles.h"
#include "app/SaveActions.h"
#include "app/SitePanel.h"
#include "app/SoilSheet.h"
#include "app/UpDown.h"
#include "data/DataFiles.h"
#include "data/Format.h"
#include "data/GridCatalog.h"
#include "data/Version.h"
#include "location/MapAddress.h"
#include "location/MapPage.h"
#include "location/PlaceListExport.h"
#include "render/Latin1Text.h"
#include "render/QtCanvas.h"
#include "results/Chart.h"
#include "results/Report.h"
#include "seismic/DesignSpectrum.h"
#include "seismic/SiteClass.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <cstdio>

namespace kev {

namespace {

const QString kFormShowNote = QStringLiteral(
    "NOTE: Please check for area with contour smaller than 0.1deg, there is a possibility that "
    "the interpolated result can be smaller than the actual value.");
const QString kSFNote = QStringLiteral(
    "Untuk Kelas Situs SF - Tanah Khusus, Spektrum Respons tidak dapat ditampilkan, karena "
    "memerlukan test tambahan dan perhitungan khusus.");
const QString kSoilSheetCaption = QStringLiteral("Klasifikasi Situs");
// Room for the window manager's frame and title bar.
constexpr QSize kWindowFrame(16, 48);
// The window's size at the opening, where the screen holds it.
constexpr QSize kOpeningSize(1050, 584);
// The chart sheet keeps room for a readable chart, about 600 x 440; the left panel scrolls below
// its height. A screen smaller than this bounds it.
constexpr QSize kSmallestWindow(800, 470);
// The view the map opens with.
const QString kDefaultMapAddress =
    QString::fromStdString(mapViewAddress(kOpeningSiteLat, kOpeningSiteLon));
const MapPoint kDefaultView = *boxesMapPoint(kOpeningSiteLon, kOpeningSiteLat);

// A run on a grid that did not load would compute from zeros; %1 is the failed file's error.
const QString kGridNotLoadedMessage =
    QStringLiteral("Nothing is computed: the hazard grid did not load completely.\n%1");

template <typename Widget> Widget* make(QWidget* parent, const char* name, QRect place) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

QFont memoFont(int points) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(points);
    return font;
}

// A text that comes with the window, 8-bit; empty when it is missing.
QString resourceText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

QFont sansFont(int points) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    return font;
}

// Sheet tabs with the narrow padding the window was laid out for, so that all twelve titles fit
// the bar at the default size and none hides behind the scroll arrows.
class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? std::max(value - kTabPaddingSaved, 8) : value;
    }

private:
    static constexpr int kTabPaddingSaved = 10;
};

} // namespace

TForm1::TForm1(StartupConfig config, Prompts& prompts, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), prompts_(prompts) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kProgramTitle) + QStringLiteral(", ") +
                   fromLatin1(gridNotice(config_.gridIdentity)));
    setFont(sansFont(8));
    // 1050 x 550 and the rows of the risk category and the MCER curve below Tmax.
    resize(kOpeningSize);
    // The left panel scrolls where the window is lower than it, so that the window can be as low
    // as a small screen or a large scale factor needs.
    setMinimumSize(kSmallestWindow);
    // Open within the screen's available area, title bar included: at a scale factor of 2 the
    // default size is larger than a 1920 x 1080 screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() - kWindowFrame;
        setMinimumSize(minimumSize().boundedTo(room));
        resize(size().boundedTo(room));
    }
    createControls();
}

TForm1::~TForm1() = default;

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
    SitePanel1 = new SitePanel(fromLatin1(gridNotice(config_.gridIdentity)), this);
    SitePanel& panel = *SitePanel1;
    Image7 = panel.Image7;
    Image11 = panel.Image11;
    Label15 = panel.Label15;
    btnDataHazard = panel.btnDataHazard;
    CBLokasi = panel.CBLokasi;
    EdBujur = panel.EdBujur;
    EdLintang = panel.EdLintang;
    btnHitung = panel.btnHitung;
    btnClose = panel.btnClose;
    btnBrowse = panel.btnBrowse;
    btnClrscr = panel.btnClrscr;
    btnConvert = panel.btnConvert;
    CBInputManual = panel.CBInputManual;
    edPGA = panel.edPGA;
    edPGAm = panel.edPGAm;
    edSs = panel.edSs;
    edS1 = panel.edS1;
    edTL = panel.edTL;
    CBKelasSitus = panel.CBKelasSitus;
    btnSave = panel.btnSave;
    btnSaveMore = panel.btnSaveMore;
    edTmax = panel.edTmax;
    UDTmax = panel.UDTmax;
    CBKategoriRisiko = panel.CBKategoriRisiko;
    CBMCER = panel.CBMCER;
    edKDS = panel.edKDS;

    connect(&panel, &SitePanel::logoClicked, this, &TForm1::Image11Click);
    connect(btnHitung, &QPushButton::clicked, this, &TForm1::btnHitungClick);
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
        connect(box, &QLineEdit::returnPressed, this, &TForm1::btnHitungClick);
    return SitePanel1;
}

QWidget* TForm1::createPages() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(panel);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* tabStyle = new CompactTabStyle;
    tabStyle->setParent(PageControl1->tabBar()); // lives as long as the bar
    PageControl1->tabBar()->setStyle(tabStyle);
    layout->addWidget(PageControl1);

    const auto page = [this](const char* name, const char* caption) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(name));
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        sheetLayout->setSpacing(0);
        PageControl1->addTab(sheet, QString::fromLatin1(caption));
        return sheet;
    };
    const auto picture = [&page](const char* sheetName, const char* caption, const char* name,
                                 const char* file) {
        auto* image = new LazyPicture(QStringLiteral(":/maps/") + QString::fromLatin1(file));
        image->setObjectName(QString::fromLatin1(name));
        page(sheetName, caption)->layout()->addWidget(image);
    };
    const auto memo = [&page](const char* sheetName, const char* caption, const char* name,
                              const QFont& font) {
        auto* text = new QPlainTextEdit;
        text->setObjectName(QString::fromLatin1(name));
        text->setFont(font);
        page(sheetName, caption)->layout()->addWidget(text);
        return text;
    };

    // Without a key the address bar shows the offline map's address and follows the map, so that
    // "Go" on it opens the map as it is.
    MapSheet1 = new MapSheet(onlineMap() ? kDefaultMapAddress
                                         : QString::fromStdString(offlineMapAddress(
                                               kDefaultView, kSiteZoom, std::nullopt)),
                             config_.withBrowser);
    PageControl1->addTab(MapSheet1, QStringLiteral("Lokasi"));
    edURL = MapSheet1->edURL;
    btnURL = MapSheet1->btnURL;
    WebBrowser1 = MapSheet1->WebBrowser1;
    connect(WebBrowser1, &MapBrowser::updateCommands, this,
            [this] { WebBrowser1CommandStateChange(-1); });
    connect(WebBrowser1, &MapBrowser::calculateRequested, this, &TForm1::WebBrowser1DblClick);
    if (!onlineMap())
        connect(WebBrowser1, &MapBrowser::offlineViewChanged, this,
                [this] { edURL->setText(WebBrowser1->offlineAddress()); });
    // The offline map shows the places and the grid as FormCreate has loaded them.
    WebBrowser1->setOfflineMapData([this] {
        return offlineMapData(session_.data.placeList, session_.data.TABKOTA,
                              session_.data.gridLoaded ? &session_.data.TABVAL : nullptr,
                              config_.gridIdentity);
    });

    picture("TabMCEG", "Peta PGA MCEg", "Image1", "peta-pga.png");
    picture("TabMCERSS", "Peta MCER Ss", "Image2", "peta-ss.png");
    picture("TabMCERS1", "Peta MCER S1", "Image3", "peta-s1.png");
    picture("TabCRS", "Peta CRS", "Image4", "peta-crs.png");
    picture("TabCR1", "Peta CR1", "Image5", "peta-cr1.png");
    picture("TabTL", "Peta TL", "Image6", "peta-tl.png");
    ImgRsg = new ChartImage;
    page("TabSpektra", "Grafik Respons Spektra")->layout()->addWidget(ImgRsg);
    connect(ImgRsg->CopytoClipboard1, &QAction::triggered, this, &TForm1::CopytoClipboard1Click);
    connect(ImgRsg->SavePdf1, &QAction::triggered, this, &TForm1::SavePdf1Click);
    connect(ImgRsg->SaveSpectrum1, &QAction::triggered, this, &TForm1::SaveSpectrum1Click);
    saves_ = std::make_unique<SaveActions>(this, prompts_, session_, *ImgRsg, btnSaveMore);
    Memo1 = memo("TabResult", "Text Result", "Memo1", memoFont(12));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    picture("TabFromula", "Formula", "Image8", "formula.png");
    Memo2 = memo("TabSheet1", "Credits", "Memo2", sansFont(10));
    // The face the chart is drawn in on this machine: Tahoma where it is, else its fallback.
    Memo2->setPlainText(resourceText(QStringLiteral(":/text/credits.txt"))
                            .arg(QFontInfo(QtCanvas::font(8, false)).family()));
    Memo3 = memo("TabResource", "Resource", "Memo3", sansFont(12));
    Memo3->setPlainText(resourceText(QStringLiteral(":/text/resources.txt")));
    // Behind the memo, which fills the sheet in front of it.
    auto* linksLabel = make<QLabel>(Memo3->parentWidget(), "Label9", {6, 12, 300, 15});
    linksLabel->setText(QStringLiteral("Resource and Download Links related to Earthquake"));
    linksLabel->lower();
    SoilSheet1 = new SoilSheet(prompts_);
    SoilSheet1->setObjectName(QStringLiteral("TabSoil"));
    PageControl1->addTab(SoilSheet1, kSoilSheetCaption);
    connect(SoilSheet1, &SoilSheet::classChosen, this, &TForm1::btnSoilUseClick);
    createJobActions();
    showSheet(u"TabSheet1");

    // All sheets share the page area; the chart bitmap follows its size.
    PageControl1->findChild<QStackedWidget*>()->installEventFilter(this);
    return panel;
}

int TForm1::FormCreate() {
    SitePanel1->clearPlaces();
    PlaceLoadResult places = loadPlaceTable(config_.dataDir, config_.placeSum);
    if (places.status == PlaceLoadStatus::IntegrityFailure) {
        prompts_.message(this, QString::fromLatin1(kInvalidPlaceFileMessage) + QLatin1Char('\n') +
                                   fromLatin1(fileInFolder(config_.dataDir / kPlaceFileName) +
                                              " failed its integrity check"));
        return 1;
    }
    if (places.status == PlaceLoadStatus::FileError) {
        // The grid's loading is skipped with the rest of the start-up.
        session_.data.gridLoadFailure = places.message;
        prompts_.message(this, fromLatin1(places.message));
        return 0;
    }
    SitePanel1->showPlaces(places.list);
    session_.data.TABKOTA = std::move(places.table);
    session_.data.placeList = std::move(places.list);
    session_.data.placeNames = std::move(places.names);

    GridLoadResult grid =
        loadHazardGrid(config_.gridDir.empty() ? config_.dataDir : config_.gridDir,
                       config_.gridProof, config_.gridCache);
    // Said once, on standard error: a cache made again, or none kept.
    if (!grid.cacheNote.empty())
        std::fprintf(stderr, "KEV2021: %s\n", grid.cacheNote.c_str());
    const std::string advice = config_.gridAdvice.empty() ? "" : "\n" + config_.gridAdvice;
    if (grid.status == GridLoadStatus::IntegrityFailure) {
        prompts_.message(this, fromLatin1(grid.message + "\n" + grid.detail + advice));
        return 1;
    }
    if (grid.status == GridLoadStatus::FileError) {
        session_.data.gridLoadFailure = grid.message + advice;
        prompts_.message(this, fromLatin1(session_.data.gridLoadFailure));
        return 0;
    }
    session_.data.TABVAL = std::move(grid.grid);
    session_.data.gridLoaded = true;
    if (!grid.binaryWriteError.empty())
        prompts_.message(this, fromLatin1(grid.binaryWriteError));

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
    prompts_.message(this, kFormShowNote);
    if (onlineMap())
        WebBrowser1->navigate(QUrl(kDefaultMapAddress));
    else
        WebBrowser1->showOfflineMap(kDefaultView);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The page area, which all sheets share: the chart bitmap follows its size.
    if (event->type() == QEvent::Resize)
        FormResize();
    return QWidget::eventFilter(watched, event);
}

QSize TForm1::chartSheetSize() const {
    return PageControl1->findChild<QStackedWidget*>()->size();
}

void TForm1::ResizeImage() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImgRsg->resetBitmap(chartSheetSize());
    chartDrawn_ = false;
    QApplication::restoreOverrideCursor();
}

void TForm1::FormResize() {
    ResizeImage();
    drawShownRun();
}

void TForm1::drawShownRun() {
    if (const RunResult* run = session_.shownRun()) {
        QtCanvas canvas = ImgRsg->canvas();
        drawRunChart(canvas, ImgRsg->chartSize().width(), ImgRsg->chartSize().height(),
                     session_.labels(), *run, chartCurves());
        chartDrawn_ = true;
    }
    ImgRsg->update();
}

void TForm1::btnHitungClick() {
    // Entered values need no grid.
    if (!session_.data.gridLoaded && !CBInputManual->isChecked()) {
        prompts_.message(this,
                         kGridNotLoadedMessage.arg(fromLatin1(session_.data.gridLoadFailure)));
        return;
    }
    RunRequest request = SitePanel1->request();
    request.grid = config_.gridIdentity;
    const std::string typedPlace = request.placeText;
    request.placeText = placeNameOfText(session_.data.placeList, session_.data.placeNames,
                                        CBLokasi->currentIndex(), typedPlace);
    request.soil = classFromLog_;
    // The map moves to the site even when the run is refused; entered values name no site.
    if (!request.entered)
        showSiteOnMap(request);
    const RunResult run = runCalculation(session_.data.TABVAL, request);
    // The class box shows the entry that was asked for, never a text that was not.
    CBKelasSitus->setCurrentIndex(run.Kelas);
    if (!session_.take(request, run)) {
        prompts_.message(this, fromLatin1(run.refusal));
        return;
    }
    if (!request.entered)
        WebBrowser1->markSite({run.Lintang, run.Bujur});

    SitePanel1->showRun(run);
    Memo1->setPlainText(fromLatin1(joinLines(run.report, "\n")));
    ResizeImage();
    drawShownRun();
}

void TForm1::showSiteOnMap(const RunRequest& request) {
    if (onlineMap())
        MapSheet1->showAddress(
            QString::fromStdString(siteMapAddress(request.lonText, request.latText)));
    else if (const auto site = siteMapPoint(request.lonText, request.latText))
        WebBrowser1->showOfflineMap(*site);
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

void TForm1::btnSoilUseClick(int Kelas) {
    classFromLog_ = SoilSheet1->classified();
    CBKelasSitus->setCurrentIndex(Kelas);
    showClassSource();
    if (Kelas == kClassSF)
        prompts_.message(this, kSFNote);
    else
        btnHitungClick();
}

void TForm1::showClassSource() {
    SitePanel1->showClassSource(classFromLog_);
}

void TForm1::CBKelasSitusClick(int index) {
    // A class chosen by hand no longer comes from the soil log.
    if (classFromLog_) {
        classFromLog_.reset();
        showClassSource();
    }
    // SF has no spectrum: its note says why, and a run would only refuse it again.
    if (index == kClassSF) {
        prompts_.message(this, kSFNote);
        return;
    }
    btnHitungClick();
}

void TForm1::UDTmaxClick() {
    btnHitungClick();
}

void TForm1::btnSaveClick() {
    saves_->saveGraphAndText(Memo1->toPlainText(), chartDrawn_, chartCurves());
}

void TForm1::SavePdf1Click() {
    saves_->savePdf(reportPrint(), chartCurves());
}

void TForm1::SaveSpectrum1Click() {
    saves_->saveSpectrum();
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

void TForm1::CopytoClipboard1Click() {
    if (shownSheet() == u"TabSpektra")
        QGuiApplication::clipboard()->setImage(ImgRsg->bitmap());
}

void TForm1::btnClrscrClick() {
    ResizeImage();
    ImgRsg->update();
}

void TForm1::Image11Click() {
    // The project has no home page yet; the logo tells what the program is and rests on.
    prompts_.message(this, QStringLiteral("KEV2021 %1\nDesign response spectra to SNI 1726:2019 "
                                          "for sites in Indonesia.\nLicence: MIT.\n\n%2")
                               .arg(QString::fromLatin1(kVersion),
                                    resourceText(QStringLiteral(":/text/data-sources.txt"))));
}

void TForm1::CBLokasiClick(int index) {
    if (index <= 0 || !PlaceTable::contains(index))
        return;
    showPlaceSite(index);
    const KotaRec& place = session_.data.TABKOTA[index];
    showSheet(u"TabLokasi");
    // The map service's page stays where it is; the offline map shows the place.
    if (!onlineMap())
        WebBrowser1->showOfflineMap({place.lintang, place.bujur});
}

void TForm1::showPlaceSite(int index) {
    places_->choose(index);
    const KotaRec& place = session_.data.TABKOTA[index];
    EdBujur->setText(fromLatin1(formatFixed(place.bujur, 8, 4)));
    EdLintang->setText(fromLatin1(formatFixed(place.lintang, 8, 4)));
}

void TForm1::EdKoordinatEdited() {
    places_->clear();
}

void TForm1::btnBrowseClick() {
    if (onlineMap())
        WebBrowser1->navigate(QUrl(QString::fromStdString(
            mapViewAddress(toLatin1(EdLintang->text()), toLatin1(EdBujur->text())))));
    else if (const auto point =
                 boxesMapPoint(toLatin1(EdBujur->text()), toLatin1(EdLintang->text())))
        WebBrowser1->showOfflineMap(*point);
}

void TForm1::btnConvertClick() {
    std::string error;
    if (exportPlaceList(config_.dataDir / kExportInputName, config_.dataDir / kExportOutputName,
                        error) != WriteStatus::Written)
        prompts_.message(this, fromLatin1(error));
}

void TForm1::btnDataHazardClick() {
    GridInstallDialog(this, prompts_, config_.userDataDir).run();
}

void TForm1::WebBrowser1CommandStateChange(int Command) {
    if (Command != -1)
        return;
    QPointer<TForm1> alive(this);
    WebBrowser1->readInputs([alive](const std::vector<PageInput>& inputs) {
        if (!alive)
            return;
        const auto point =
            pickedPoint(inputs, toLatin1(alive->EdLintang->text()),
                        toLatin1(alive->EdBujur->text()), alive->session_.data.placeList.size());
        if (!point)
            return;
        // A place's mark or a place found by the map's search names the site; any other point
        // is a site without a name.
        if (point->place > 0 && PlaceTable::contains(point->place) &&
            alive->session_.data.TABKOTA[point->place].id != 0) {
            alive->showPlaceSite(point->place);
            return;
        }
        alive->places_->clear();
        alive->EdLintang->setText(fromLatin1(point->lat));
        alive->EdBujur->setText(fromLatin1(point->lng));
    });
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
