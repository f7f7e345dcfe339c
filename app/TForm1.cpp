#include "app/TForm1.h"

#include "app/ChartImage.h"
#include "app/LazyPicture.h"
#include "app/MapBrowser.h"
#include "app/MapSheet.h"
#include "app/OfflineMapScheme.h"
#include "app/Prompts.h"
#include "app/ResultFiles.h"
#include "app/SaveDialogs.h"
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
// A run on a grid that did not load would compute from zeros; %1 is the failed file's error.
// What the marks after the names in the place list stand for.
const QString kPlaceListHint =
    QStringLiteral("Named places: type the first letters of a name.\n(P) province, at its capital;"
                   " (B) regency (kabupaten); (C) district seat (kecamatan).\nOther names are "
                   "cities, regency seats, towns and villages.\n[longitude, latitude] after a "
                   "name that several places share.");

// "Data hazard...": its dialogs, and its answers (%1 the grid's name, %2 its digest, %3 the
// grids installed).
const QString kDataHazardTitle = QStringLiteral("Data hazard");
const QString kDataHazardFolderTitle =
    QStringLiteral("Data hazard: the folder of PGA-SS-S1.CSV and TL.CSV");
const QString kDataHazardNameLabel =
    QStringLiteral("The grid's name (letters, digits, '.', '_' or '-'):");
const QString kDataHazardInstalled =
    QStringLiteral("The grid %1 is installed (digest %2). It is the grid in use from the next "
                   "start of KEV2021 and kevcalc.\n\nInstalled grids:\n%3");

// The site class's label while the class comes from the soil log's sheet, and its hint (%1 the
// log's name).
const QString kClassLabel = QStringLiteral("Kelas");
const QString kClassFromLogLabel = QStringLiteral("Log");
const QString kClassFromLogHint = QStringLiteral(
    "Kelas situs dari log tanah %1 (lembar Klasifikasi Situs); memilih kelas lain membatalkannya.");
const QString kSoilSheetCaption = QStringLiteral("Klasifikasi Situs");

const QString kGridNotLoadedMessage =
    QStringLiteral("Nothing is computed: the hazard grid did not load completely.\n%1");
// Room for the window manager's frame and title bar.
constexpr QSize kWindowFrame(16, 48);
// Room beside the text of a drop-down list's entry: its frame, margins and scroll bar.
constexpr int kDropDownMargin = 40;
// The left panel: the logos, the notice and the group of the site's controls.
constexpr QSize kLeftPanelSize(185, 584);
// Between the publisher's notice and the group of the site's controls.
constexpr int kGroupBelowNotice = 10;
// The chart sheet keeps room for a readable chart, about 600 x 440; the left panel scrolls below
// its height. A screen smaller than this bounds it.
constexpr QSize kSmallestWindow(800, 470);
// The view the map opens with.
const QString kDefaultMapAddress =
    QString::fromStdString(mapViewAddress(kOpeningSiteLat, kOpeningSiteLon));
const MapPoint kDefaultView = *boxesMapPoint(kOpeningSiteLon, kOpeningSiteLat);

template <typename Widget> Widget* make(QWidget* parent, const char* name, QRect place) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

// A result box is read-only on the tooltip's background; an entry box takes the usual one.
void setEntryBox(QLineEdit* box, bool entry) {
    box->setReadOnly(!entry);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QGuiApplication::palette().color(
                                         entry ? QPalette::Base : QPalette::ToolTipBase));
    box->setPalette(palette);
}

QLineEdit* resultBox(QWidget* parent, const char* name, QRect place, const char* hint) {
    auto* box = make<QLineEdit>(parent, name, place);
    box->setToolTip(QString::fromLatin1(hint));
    setEntryBox(box, false);
    return box;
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
    resize(1050, kLeftPanelSize.height());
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
    PanelScroll = new QScrollArea(this);
    PanelScroll->setObjectName(QStringLiteral("PanelScroll"));
    PanelScroll->setFrameShape(QFrame::NoFrame);
    PanelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PanelScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PanelScroll->setWidget(createLeftPanel());
    PanelScroll->installEventFilter(this);
    fitPanelScroll();
    layout->addWidget(PanelScroll);
    layout->addWidget(createPages(), 1);
}

void TForm1::fitLeftPanelTexts(QWidget* panel, QGroupBox* group) {
    // The panel is laid out for Tahoma at 8 points. Another font measures differently: every
    // text gets the room it measures, the controls beside it give way, and a text that finds no
    // room on its line wraps onto a second.
    constexpr int kGap = 3;
    const auto child = [group](const char* name) {
        return group->findChild<QWidget*>(QString::fromLatin1(name));
    };
    const auto right = [](const QWidget* w) { return w->x() + w->width(); };
    // Keeps the control's right edge and starts it at `left`.
    const auto startAt = [](QWidget* w, int left) {
        w->setGeometry(QRect(QPoint(left, w->y()), w->geometry().bottomRight()));
    };

    // The names of the site's rows, then their boxes.
    int labelsEnd = 0;
    for (const char* name : {"Label1", "Label2", "Label3", "Label5", "Label12", "Label7", "Label8",
                             "Label11", "Label10"})
        labelsEnd = std::max(labelsEnd, right(child(name)) + kGap);
    for (QWidget* box : std::initializer_list<QWidget*>{CBLokasi, EdBujur, EdLintang, edPGA, edPGAm,
                                                        edSs, edS1, edTL, CBKelasSitus})
        if (box->x() < labelsEnd)
            startAt(box, labelsEnd);

    // "Manual" at the boxes' right end; the bedrock heading before it, wrapped where it is longer.
    const int boxesEnd = right(edPGA);
    CBInputManual->resize(std::max(CBInputManual->width(), CBInputManual->sizeHint().width()),
                          CBInputManual->height());
    CBInputManual->move(boxesEnd + 7 - CBInputManual->width(), CBInputManual->y());
    auto* heading = static_cast<QLabel*>(child("Label6"));
    if (right(heading) + kGap > CBInputManual->x()) {
        heading->setWordWrap(true);
        const int width = CBInputManual->x() - kGap - heading->x();
        const int height = heading->heightForWidth(width);
        heading->setGeometry(heading->x(), edPGA->y() - 2 - height, width, height);
    }

    // Tmax's name before its box; the risk category's list after its name.
    QWidget* tmaxName = child("Label13");
    if (right(tmaxName) + kGap > edTmax->x())
        tmaxName->move(std::max(kGap, edTmax->x() - kGap - tmaxName->width()), tmaxName->y());
    const int riskNameEnd = right(child("Label16")) + kGap;
    if (CBKategoriRisiko->x() < riskNameEnd)
        startAt(CBKategoriRisiko, riskNameEnd);

    // "MCER", then the name of the design category before its box.
    CBMCER->resize(std::max(CBMCER->width(), CBMCER->sizeHint().width()), CBMCER->height());
    QWidget* kdsName = child("Label17");
    if (right(kdsName) + kGap > edKDS->x())
        kdsName->move(edKDS->x() - kGap - kdsName->width(), kdsName->y());
    if (right(CBMCER) + kGap > kdsName->x()) {
        kdsName->move(right(CBMCER) + kGap, kdsName->y());
        startAt(edKDS, right(kdsName) + kGap);
    }

    // The notice above the group in as many lines as it takes; the group and panel follow.
    const int noticeHeight = std::max(Label15->height(), Label15->heightForWidth(Label15->width()));
    const int groupTop = Label15->y() + noticeHeight + kGroupBelowNotice;
    if (noticeHeight != Label15->height() || group->y() != groupTop) {
        Label15->resize(Label15->width(), noticeHeight);
        group->move(group->x(), std::max(group->y(), groupTop));
    }
    panel->setFixedSize(panel->width(), group->y() + group->height() + 5);
}

void TForm1::fitPanelScroll() {
    // As wide as the panel, and its scroll bar where the panel is higher than the window.
    const QWidget* panel = PanelScroll->widget();
    const bool scrolls = PanelScroll->height() < panel->height();
    PanelScroll->setFixedWidth(
        panel->width() + (scrolls ? PanelScroll->verticalScrollBar()->sizeHint().width() : 0));
}

QWidget* TForm1::createLeftPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFixedSize(kLeftPanelSize);

    Image7 = make<QLabel>(panel, "Image7", {4, 6, 85, 87});
    Image7->setScaledContents(true);
    Image7->setPixmap(QPixmap(QStringLiteral(":/maps/logo-left.png")));
    Image11 = make<QLabel>(panel, "Image11", {91, 6, 88, 87});
    Image11->setScaledContents(true);
    Image11->setPixmap(QPixmap(QStringLiteral(":/maps/logo-right.png")));
    Image11->setCursor(Qt::PointingHandCursor);
    Image11->installEventFilter(this);
    Label15 = make<QLabel>(panel, "Label15", {4, 99, 173, 39});
    Label15->setWordWrap(true);
    Label15->setText(fromLatin1(gridNotice(config_.gridIdentity)));
    QFont bold = Label15->font();
    bold.setBold(true);
    Label15->setFont(bold);

    auto* group = make<QGroupBox>(panel, "GroupBox1", {4, 148, 175, 431});
    // On the right of the group's title line: the grid the values come from.
    btnDataHazard = make<QToolButton>(panel, "btnDataHazard", {98, 141, 81, 18});
    btnDataHazard->setText(QStringLiteral("Data hazard\u2026"));
    btnDataHazard->setAutoRaise(true);
    // Over the group's frame line, which must not show through the text.
    btnDataHazard->setAutoFillBackground(true);
    btnDataHazard->setToolTip(
        QStringLiteral("Install another hazard grid from a folder, checked against the rules of "
                       "the grid; every output names the grid it comes from"));
    group->setTitle(QStringLiteral("Data Koordinat"));

    const auto label = [group](const char* name, const char* text, int x, int y) {
        auto* l = make<QLabel>(group, name, {x, y, 60, 15});
        l->setText(QString::fromLatin1(text));
        l->adjustSize();
    };
    label("Label1", "Lokasi", 8, 20);
    label("Label2", "Bujur", 6, 42);
    label("Label3", "Lintang", 6, 64);
    label("Label6", "Results at Bedrock:", 7, 155);
    label("Label5", "PGA", 8, 177);
    label("Label12", "PGAm", 8, 201);
    label("Label7", "Ss", 8, 224);
    label("Label8", "S1", 8, 248);
    label("Label11", "TL", 7, 272);
    label("Label10", "Kelas", 8, 299);
    label("Label13", "Tmax", 17, 357);
    label("Label14", "detik", 122, 357);
    label("Label16", "Kategori Risiko", 7, 384);
    label("Label17", "KDS", 95, 408);

    // In tab order.
    CBLokasi = make<QComboBox>(group, "CBLokasi", {43, 17, 120, 21});
    CBLokasi->setEditable(true);
    CBLokasi->setInsertPolicy(QComboBox::NoInsert);
    CBLokasi->setToolTip(kPlaceListHint);
    EdBujur = make<QLineEdit>(group, "EdBujur", {43, 39, 120, 21});
    EdBujur->setText(fromLatin1(kOpeningSiteLon));
    EdBujur->setToolTip(QStringLiteral("Longitude"));
    EdLintang = make<QLineEdit>(group, "EdLintang", {43, 61, 120, 21});
    EdLintang->setText(fromLatin1(kOpeningSiteLat));
    EdLintang->setToolTip(QStringLiteral("Latitude"));
    btnHitung = make<QPushButton>(group, "btnHitung", {7, 88, 75, 25});
    btnHitung->setText(QStringLiteral("&Hitung !"));
    btnClose = make<QPushButton>(group, "btnClose", {88, 87, 75, 25});
    btnClose->setText(QStringLiteral("&Close"));
    btnBrowse = make<QPushButton>(group, "btnBrowse", {7, 115, 75, 25});
    btnBrowse->setText(QStringLiteral("&Browse"));
    btnConvert = make<QPushButton>(group, "btnConvert", {88, 143, 75, 25});
    btnConvert->setText(QStringLiteral("&Convert"));
    btnConvert->setVisible(false);
    edPGA =
        resultBox(group, "edPGA", {43, 174, 120, 21}, "Peak Ground Acceleration (MCEg) at Bedrock");
    edSs = resultBox(group, "edSs", {43, 221, 120, 21}, "Short Period Spectral (MCEr) at Bedrock");
    edS1 = resultBox(group, "edS1", {43, 245, 120, 21}, "Long Period Spectral (MCEr) at Bedrock");
    edTL = resultBox(group, "edTL", {43, 269, 120, 21},
                     "Long-period transition period TL, in seconds");
    CBKelasSitus = make<QComboBox>(group, "CBKelasSitus", {44, 296, 120, 21});
    CBKelasSitus->setEditable(true);
    CBKelasSitus->setInsertPolicy(QComboBox::NoInsert);
    CBKelasSitus->setToolTip(QStringLiteral("Site Class"));
    int widestClass = 0;
    for (const SiteClassFacts& facts : kSiteClasses) {
        const std::string_view item = facts.item;
        CBKelasSitus->addItem(fromLatin1(item));
        widestClass =
            std::max(widestClass, CBKelasSitus->fontMetrics().horizontalAdvance(fromLatin1(item)));
    }
    // The list drops down as wide as its longest entry.
    CBKelasSitus->view()->setMinimumWidth(widestClass + kDropDownMargin);
    CBKelasSitus->setCurrentIndex(kClassSE);
    edTmax = make<QLineEdit>(group, "edTmax", {53, 354, 40, 21});
    edTmax->setToolTip(
        QStringLiteral("Tmax: the longest period of the chart and the spectrum, in seconds"));
    UDTmax = new UpDown(edTmax, 1, static_cast<int>(kTmaxRange.high),
                        static_cast<int>(kDefaultTmax), group);
    UDTmax->setObjectName(QStringLiteral("UDTmax"));
    UDTmax->setGeometry(93, 354, 16, 21);
    edTmax->installEventFilter(this);
    btnClrscr = make<QPushButton>(group, "btnClrscr", {89, 114, 75, 25});
    btnClrscr->setText(QStringLiteral("Clear Scr"));
    btnSave = make<QPushButton>(group, "btnSave", {8, 323, 155, 25});
    btnSave->setText(QStringLiteral("&Save Graph and Text "));
    // Its menu, the chart menu's saves, is filled when the chart is made.
    btnSaveMore = make<QToolButton>(group, "btnSaveMore", {145, 323, 18, 25});
    btnSaveMore->setArrowType(Qt::DownArrow);
    btnSaveMore->setPopupMode(QToolButton::InstantPopup);
    // The arrow says it all; the style's own menu mark beside it would repeat it.
    btnSaveMore->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    btnSaveMore->setToolTip(kSavePdfCaption + QStringLiteral(", ") + kSaveSpectrumCaption);
    edPGAm = resultBox(group, "edPGAm", {43, 198, 120, 21},
                       "Peak Ground Acceleration (MCEg) at the site class: PGAm = FPGA x PGA");
    CBInputManual = make<QCheckBox>(group, "CBInputManual", {108, 153, 62, 17});
    CBInputManual->setText(QStringLiteral("Manual"));
    CBInputManual->setToolTip(
        QStringLiteral("Input manual: the run takes PGA, Ss, S1 and TL as typed in their boxes "
                       "(the official values of the site); PGA may be left empty. Longitude, "
                       "latitude and Lokasi then only label the report and the chart."));
    CBKategoriRisiko = make<QComboBox>(group, "CBKategoriRisiko", {88, 381, 75, 21});
    CBKategoriRisiko->setToolTip(QStringLiteral("Kategori Risiko"));
    // The list's index is the category's number, 0 for none.
    CBKategoriRisiko->addItem(QStringLiteral("-"));
    for (const RiskCategory category :
         {RiskCategory::I, RiskCategory::II, RiskCategory::III, RiskCategory::IV})
        CBKategoriRisiko->addItem(fromLatin1(riskCategoryName(category)));
    CBMCER = make<QCheckBox>(group, "CBMCER", {8, 407, 70, 17});
    CBMCER->setText(QStringLiteral("MCER"));
    CBMCER->setToolTip(QStringLiteral("Show the MCER spectrum, dashed, beside the design curve"));
    edKDS = resultBox(group, "edKDS", {118, 405, 45, 21}, "Kategori Desain Seismik (KDS)");

    QWidget* order[] = {CBLokasi,         EdBujur, EdLintang, btnHitung, btnClose,    btnBrowse,
                        CBInputManual,    edPGA,   edSs,      edS1,      edTL,        CBKelasSitus,
                        edTmax,           UDTmax,  btnClrscr, btnSave,   btnSaveMore, edPGAm,
                        CBKategoriRisiko, CBMCER,  edKDS};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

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
    CBLokasi->setCompleter(nullptr);
    connect(CBLokasi->lineEdit(), &QLineEdit::textEdited, this, &TForm1::completePlaceName);
    for (QLineEdit* box : {EdBujur, EdLintang})
        connect(box, &QLineEdit::textEdited, this, &TForm1::EdKoordinatEdited);
    // Enter in a box of the run's input calculates, as "Hitung !" does.
    for (QLineEdit* box : {EdBujur, EdLintang, edTmax, edPGA, edSs, edS1, edTL})
        connect(box, &QLineEdit::returnPressed, this, &TForm1::btnHitungClick);
    fitLeftPanelTexts(panel, group);
    return panel;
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
        return offlineMapData(placeList_, TABKOTA, gridLoaded_ ? &TABVAL : nullptr,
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
    btnSaveMore->addActions({ImgRsg->SavePdf1, ImgRsg->SaveSpectrum1});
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
    CBLokasi->clear();
    CBLokasi->addItem(QString::fromLatin1(kUserInputEntry));
    PlaceLoadResult places = loadPlaceTable(config_.dataDir, config_.placeSum);
    if (places.status == PlaceLoadStatus::IntegrityFailure) {
        prompts_.message(this, QString::fromLatin1(kInvalidPlaceFileMessage) + QLatin1Char('\n') +
                                   fromLatin1(fileInFolder(config_.dataDir / kPlaceFileName) +
                                              " failed its integrity check"));
        return 1;
    }
    if (places.status == PlaceLoadStatus::FileError) {
        // The grid's loading is skipped with the rest of the start-up.
        gridLoadFailure_ = fromLatin1(places.message);
        prompts_.message(this, gridLoadFailure_);
        return 0;
    }
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(places.list.size()));
    for (std::size_t i = 1; i < places.list.size(); ++i)
        entries << fromLatin1(places.list[i]);
    CBLokasi->addItems(entries);
    // The list drops down wide enough for the longest name. Measuring all 6,500 would take a
    // third of the start-up; the widest is among those with the most characters.
    QStringList longest = entries;
    constexpr qsizetype kMeasured = 32;
    const auto measuredEnd = longest.begin() + std::min(kMeasured, longest.size());
    std::partial_sort(longest.begin(), measuredEnd, longest.end(),
                      [](const QString& a, const QString& b) { return a.size() > b.size(); });
    int widest = 0;
    for (auto entry = longest.begin(); entry != measuredEnd; ++entry)
        widest = std::max(widest, CBLokasi->fontMetrics().horizontalAdvance(*entry));
    CBLokasi->view()->setMinimumWidth(widest + kDropDownMargin);
    CBLokasi->setCurrentIndex(-1);
    CBLokasi->setEditText(QString());
    TABKOTA = std::move(places.table);
    placeList_ = std::move(places.list);
    placeNames_ = std::move(places.names);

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
        gridLoadFailure_ = fromLatin1(grid.message + advice);
        prompts_.message(this, gridLoadFailure_);
        return 0;
    }
    TABVAL = std::move(grid.grid);
    gridLoaded_ = true;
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
    if (event->type() == QEvent::Resize && watched == PanelScroll)
        fitPanelScroll();
    else if (event->type() == QEvent::Resize && watched != Image11)
        FormResize();
    else if (event->type() == QEvent::MouseButtonRelease && watched == Image11)
        Image11Click();
    else if (event->type() == QEvent::KeyPress && watched == edTmax) {
        // The arrow keys step Tmax as the up-down control's arrows do.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            UDTmax->step(key == Qt::Key_Up ? UpDown::Button::Up : UpDown::Button::Down);
            return true;
        }
    }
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
    if (const RunResult* run = state_.shownRun()) {
        QtCanvas canvas = ImgRsg->canvas();
        drawRunChart(canvas, ImgRsg->chartSize().width(), ImgRsg->chartSize().height(),
                     state_.labels(), *run, chartCurves());
        chartDrawn_ = true;
    }
    ImgRsg->update();
}

void TForm1::btnHitungClick() {
    // Entered values need no grid.
    if (!gridLoaded_ && !CBInputManual->isChecked()) {
        prompts_.message(this, kGridNotLoadedMessage.arg(gridLoadFailure_));
        return;
    }
    RunRequest request;
    request.grid = config_.gridIdentity;
    request.lonText = toLatin1(EdBujur->text());
    request.latText = toLatin1(EdLintang->text());
    request.placeText = placeNameOfText(placeList_, placeNames_, CBLokasi->currentIndex(),
                                        toLatin1(CBLokasi->currentText()));
    request.tmaxText = toLatin1(edTmax->text());
    // A typed text that names no entry selects none, which counts as all classes.
    request.classIndex = CBKelasSitus->findText(CBKelasSitus->currentText(), Qt::MatchFixedString);
    if (CBKategoriRisiko->currentIndex() > 0)
        request.risk = static_cast<RiskCategory>(CBKategoriRisiko->currentIndex());
    request.soil = classFromLog_;
    const bool entered = CBInputManual->isChecked();
    // The map moves to the site even when the run is refused; entered values name no site.
    if (entered)
        request.entered = EnteredHazard{toLatin1(edSs->text()), toLatin1(edS1->text()),
                                        toLatin1(edTL->text()), toLatin1(edPGA->text())};
    else if (onlineMap())
        MapSheet1->showAddress(
            QString::fromStdString(siteMapAddress(request.lonText, request.latText)));
    else if (const auto site = siteMapPoint(request.lonText, request.latText))
        WebBrowser1->showOfflineMap(*site);
    const RunResult run = runCalculation(TABVAL, request);
    // The class box shows the entry that was asked for, never a text that was not.
    CBKelasSitus->setCurrentIndex(run.Kelas);
    if (!state_.take(request, run)) {
        prompts_.message(this, fromLatin1(refusalText(*run.refusal, Language::Indonesian)));
        return;
    }
    if (!entered)
        WebBrowser1->markSite({run.Lintang, run.Bujur});

    // A value the run does not have (PGAm without an entered PGA) leaves its box empty; entered
    // values stay as they were typed.
    const auto show = [](QLineEdit* box, double value) {
        box->setText(std::isnan(value) ? QString() : fromLatin1(formatFixed(value, 8, 6)));
    };
    show(edPGAm, run.PGAm);
    if (!entered) {
        show(edPGA, run.hazard.PGA);
        show(edSs, run.hazard.Ss);
        show(edS1, run.hazard.S1);
        show(edTL, run.hazard.TL);
    }
    edKDS->setText(fromLatin1(designCategoryText(run)));
    Memo1->setPlainText(fromLatin1(joinLines(run.report, "\n")));
    ResizeImage();
    drawShownRun();
}

void TForm1::CBInputManualClick(bool checked) {
    for (QLineEdit* box : {edPGA, edSs, edS1, edTL})
        setEntryBox(box, checked);
    if (checked)
        edSs->setFocus();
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
    auto* label = findChild<QLabel*>(QStringLiteral("Label10"));
    label->setText(classFromLog_ ? kClassFromLogLabel : kClassLabel);
    label->setStyleSheet(classFromLog_ ? QStringLiteral("color: #0000a0; font-weight: bold;")
                                       : QString());
    label->setToolTip(classFromLog_ ? kClassFromLogHint.arg(fromLatin1(classFromLog_->logName))
                                    : QString());
    label->adjustSize();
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
    const QString textPath = askSavePath(reportDialog(lastReportName_), lastReportName_).path;
    if (!textPath.isEmpty()) {
        QString error;
        if (!writeReportFile(textPath, Memo1->toPlainText(), error)) {
            prompts_.message(this, error);
            return;
        }
    }
    const QString picturePath = askSavePath(pictureDialog(lastPictureName_), lastPictureName_).path;
    if (picturePath.isEmpty())
        return;
    QString error;
    const ChartShown shown{chartDrawn_ ? state_.shownRun() : nullptr, &state_.labels(),
                           ImgRsg->chartSize(), chartCurves()};
    if (!writeChartFile(picturePath, ImgRsg->bitmap(), shown, error))
        prompts_.message(this, error);
}

void TForm1::saveShownRun(const SaveDialogRequest& request, QString& lastName,
                          const SaveWriter& write) {
    const RunResult* run = state_.shownRun();
    if (!run) {
        prompts_.message(this, kNothingToSaveMessage);
        return;
    }
    const SaveDialogAnswer answer = askSavePath(request, lastName);
    if (answer.path.isEmpty())
        return;
    QString error;
    if (!write(answer.path, answer.filter, *run, error))
        prompts_.message(this, error);
}

SaveDialogAnswer TForm1::askSavePath(const SaveDialogRequest& request, QString& lastName) {
    SaveDialogRequest asked = request;
    asked.folder = lastSaveFolder_;
    SaveDialogAnswer answer = prompts_.saveFile(this, asked);
    answer.path = withDefaultSuffix(answer.path, suffixForFilter(request, answer.filter));
    if (!answer.path.isEmpty()) {
        lastName = answer.path;
        // A folder that is not there is no place to open the next dialog in.
        const QFileInfo folder(QFileInfo(answer.path).absolutePath());
        if (folder.isDir())
            lastSaveFolder_ = folder.absoluteFilePath();
    }
    return answer;
}

void TForm1::SavePdf1Click() {
    saveShownRun(pdfDialog(lastPdfName_), lastPdfName_,
                 [this](const QString& path, const QString&, const RunResult& run, QString& error) {
                     RunRequest labels = state_.labels();
                     labels.print = reportPrint();
                     return writePdfReportFile(path, labels, run, chartCurves(), error);
                 });
}

void TForm1::SaveSpectrum1Click() {
    const RunResult* run = state_.shownRun();
    saveShownRun(
        spectrumDialog(lastSpectrumName_, run && run->classes.size() > 1), lastSpectrumName_,
        [this](const QString& path, const QString& filter, const RunResult& shown, QString& error) {
            const SpectrumChoice choice = spectrumChoiceOfFilter(filter);
            return writeSpectrumFiles(path, choice.format, choice.mcer, state_.labels(), shown,
                                      error);
        });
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
    const KotaRec& place = TABKOTA[index];
    showSheet(u"TabLokasi");
    // The map service's page stays where it is; the offline map shows the place.
    if (!onlineMap())
        WebBrowser1->showOfflineMap({place.lintang, place.bujur});
}

void TForm1::showPlaceSite(int index) {
    if (CBLokasi->currentIndex() != index) {
        CBLokasi->setCurrentIndex(index);
        lastTypedPlace_ = CBLokasi->currentText();
    }
    const KotaRec& place = TABKOTA[index];
    EdBujur->setText(fromLatin1(formatFixed(place.bujur, 8, 4)));
    EdLintang->setText(fromLatin1(formatFixed(place.lintang, 8, 4)));
}

void TForm1::clearPlaceName() {
    CBLokasi->setCurrentIndex(-1);
    CBLokasi->setEditText(QString());
    lastTypedPlace_.clear();
}

void TForm1::EdKoordinatEdited() {
    clearPlaceName();
}

void TForm1::completePlaceName(const QString& typed) {
    // Deleting characters never completes again, or the deleted part would come straight back.
    const bool deleting =
        typed.size() < lastTypedPlace_.size() && lastTypedPlace_.startsWith(typed);
    lastTypedPlace_ = typed;
    if (typed.isEmpty() || deleting)
        return;
    const int i = completePlaceIndex(placeList_, toLatin1(typed));
    if (i < 0)
        return;
    const QString entry = CBLokasi->itemText(i);
    const bool changed = i != CBLokasi->currentIndex();
    CBLokasi->setCurrentIndex(i);
    // The completed part stays selected, so that typing on replaces it.
    CBLokasi->lineEdit()->setText(entry);
    CBLokasi->lineEdit()->setSelection(static_cast<int>(typed.size()),
                                       static_cast<int>(entry.size() - typed.size()));
    if (changed)
        CBLokasiClick(i);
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
    const QString folder = prompts_.existingFolder(this, kDataHazardFolderTitle);
    if (folder.isEmpty())
        return;
    const QString name = prompts_.textLine(this, kDataHazardTitle, kDataHazardNameLabel,
                                           QFileInfo(folder).fileName());
    if (name.isEmpty())
        return;
    const CatalogResult result = installGrid(QFile::encodeName(folder).toStdString(),
                                             toLatin1(name), config_.userDataDir, currentUtcText());
    if (result.status != CatalogStatus::Done) {
        prompts_.message(this, fromLatin1(result.message));
        return;
    }
    QString grids;
    for (const GridManifest& grid : installedGrids(config_.userDataDir))
        grids += fromLatin1(grid.name) + QStringLiteral("  ") +
                 QString::fromLatin1(digestHex(grid.digest).substr(0, 16)) + QLatin1Char('\n');
    prompts_.message(this,
                     kDataHazardInstalled.arg(
                         name, QString::fromStdString(digestHex(result.manifest.digest)), grids));
}

void TForm1::WebBrowser1CommandStateChange(int Command) {
    if (Command != -1)
        return;
    QPointer<TForm1> alive(this);
    WebBrowser1->readInputs([alive](const std::vector<PageInput>& inputs) {
        if (!alive)
            return;
        const auto point = pickedPoint(inputs, toLatin1(alive->EdLintang->text()),
                                       toLatin1(alive->EdBujur->text()), alive->placeList_.size());
        if (!point)
            return;
        // A place's mark or a place found by the map's search names the site; any other point
        // is a site without a name.
        if (point->place > 0 && PlaceTable::contains(point->place) &&
            alive->TABKOTA[point->place].id != 0) {
            alive->showPlaceSite(point->place);
            return;
        }
        alive->clearPlaceName();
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
