#include "app/SitePanel.h"

#include "app/UpDown.h"
#include "app/WindowLanguage.h"
#include "data/Format.h"
#include "data/PlaceTable.h"
#include "location/MapAddress.h"
#include "render/Utf8Text.h"
#include "results/InputRanges.h"
#include "results/Report.h"
#include "seismic/DesignCategory.h"
#include "seismic/SiteClass.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <future>

namespace kev {

namespace {

// What the marks after the names in the place list stand for.
const char* const kPlaceListHint = QT_TRANSLATE_NOOP(
    "kev::SitePanel",
    "Tempat bernama: ketik huruf pertama sebuah nama.\n(P) provinsi, di ibu kotanya; (B) kabupaten;"
    " (C) kecamatan.\nNama lain adalah kota, ibu kota kabupaten, kota kecil dan desa.\n[bujur, "
    "lintang] di belakang nama yang dipakai beberapa tempat.");
// The site class's label while the class comes from the soil log's sheet, and its hint (%1 the
// log's name).
const char* const kClassLabel = QT_TRANSLATE_NOOP("kev::SitePanel", "&Kelas");
const char* const kClassFromLogLabel = QT_TRANSLATE_NOOP("kev::SitePanel", "Log");
const char* const kClassFromLogHint = QT_TRANSLATE_NOOP(
    "kev::SitePanel",
    "Kelas situs dari log tanah %1 (lembar Klasifikasi Situs); memilih kelas lain membatalkannya.");
// The class came from a soil log that has changed since and gives no class.
const char* const kStaleClassLabel = QT_TRANSLATE_NOOP("kev::SitePanel", "&Kelas ?");
const char* const kStaleClassHint = QT_TRANSLATE_NOOP(
    "kev::SitePanel", "Log tanah telah diubah dan tidak memberi kelas: pilih kelas situs.");
// The result box of PGAm in a run of all classes.
const char* const kPerClass = QT_TRANSLATE_NOOP("kev::SitePanel", "per kelas");

// The panel is as wide as it has always been, or as its texts need; its height is what its rows
// take.
constexpr int kPanelWidth = 185;
// Between the publisher's notice and the group of the site's controls.
constexpr int kGroupBelowNotice = 10;
// Room beside the text of a drop-down list's entry: its frame, margins and scroll bar.
constexpr int kDropDownMargin = 40;
// The widths the small boxes ask for; each gives way where a text beside it needs the room.
constexpr int kRiskListWidth = 75;
constexpr int kCategoryBoxWidth = 45;
constexpr int kTmaxBoxWidth = 40;
constexpr int kUpDownWidth = 16;
constexpr int kSaveMoreWidth = 18;
// Buttons are at least as high as they have always been.
constexpr int kButtonHeight = 25;

// A control that asks its layout for `width` pixels and gives way down to its own minimum.
template <typename Control> class Hinted : public Control {
public:
    Hinted(int width, QWidget* parent) : Control(parent), width_(width) {}
    QSize sizeHint() const override { return {width_, Control::sizeHint().height()}; }

private:
    int width_;
};

// A push button that gives way down to the room its text takes, below the style's least width
// for buttons, so that two buttons share a row of the panel.
class TextButton : public QPushButton {
public:
    explicit TextButton(QWidget* parent) : QPushButton(parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize minimumSizeHint() const override {
        const int frame = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) +
                          2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        const int room = fontMetrics().horizontalAdvance(QString(text()).remove(u'&')) + frame;
        return {std::min(sizeHint().width(), room), sizeHint().height()};
    }
};

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

template <typename Widget> Widget* make(QWidget* parent, const char* name) {
    return named(new Widget(parent), name);
}

// A label whose access key, where its text has one, moves the focus to `buddy`.
QLabel* label(QWidget* parent, const char* name, WindowTexts& texts, const char* text,
              QWidget* buddy = nullptr) {
    auto* made = make<QLabel>(parent, name);
    texts.text(made, text);
    made->setBuddy(buddy);
    return made;
}

QPushButton* button(QWidget* parent, const char* name, WindowTexts& texts, const char* text) {
    auto* made = make<TextButton>(parent, name);
    texts.text(made, text);
    made->setMinimumHeight(kButtonHeight);
    return made;
}

// A result box is read-only on the tooltip's background; an entry box takes the usual one.
void setEntryBox(QLineEdit* box, bool entry) {
    box->setReadOnly(!entry);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QGuiApplication::palette().color(
                                         entry ? QPalette::Base : QPalette::ToolTipBase));
    box->setPalette(palette);
}

QLineEdit* resultBox(QLineEdit* box, const char* name, WindowTexts& texts, const char* hint) {
    texts.toolTip(named(box, name), hint);
    setEntryBox(box, false);
    return box;
}

QLineEdit* resultBox(QWidget* parent, const char* name, WindowTexts& texts, const char* hint) {
    return resultBox(new QLineEdit(parent), name, texts, hint);
}

// A list box that asks no width of its entries: the place list has thousands.
void keepNarrow(QComboBox* box) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(1);
}

// The list drops down as wide as the widest of `entries`.
void dropDownWidth(QComboBox* box, const QStringList& entries) {
    int widest = 0;
    for (const QString& entry : entries)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(entry));
    box->view()->setMinimumWidth(widest + kDropDownMargin);
}

} // namespace

SitePanel::SitePanel(const QString& notice, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 6, 6, 5);
    layout->setSpacing(6);
    layout->addLayout(createLogos());
    Label15 = make<QLabel>(this, "Label15");
    Label15->setWordWrap(true);
    Label15->setText(notice);
    QFont bold = Label15->font();
    bold.setBold(true);
    Label15->setFont(bold);
    layout->addWidget(Label15);
    layout->addSpacing(kGroupBelowNotice - layout->spacing());
    layout->addWidget(createGroup());
    setTabOrder();
    fitSize();
    placeOverlaidButtons();
}

void SitePanel::fitSize() {
    const int width = std::max(kPanelWidth, layout()->totalMinimumSize().width());
    setFixedSize(width, layout()->totalHeightForWidth(width));
}

bool SitePanel::event(QEvent* event) {
    // A row that needs other room, as in another font: the panel takes the size of its rows.
    if (event->type() == QEvent::LayoutRequest)
        fitSize();
    return QWidget::event(event);
}

namespace {

struct Logos {
    QImage left;
    QImage right;
};

// The logos at twice the size of their places (kevmapgen's "-panel" pictures): a start decodes
// and scales a few pixels.
Logos decodeLogos() {
    const auto decode = [](const char* file) {
        // Read as the PNG it is: a reader left to find the format asks every image plugin
        // first, and loads them all (SVG with its library) at the start.
        QImageReader reader(QStringLiteral(":/maps/") + QString::fromLatin1(file), "png");
        reader.setAutoDetectImageFormat(false);
        return reader.read();
    };
    return {decode("logo-left-panel.png"), decode("logo-right-panel.png")};
}

// The logos being decoded for the next panel made, while a LogosReadAside lives; null when none.
std::future<Logos>* logosAside = nullptr;

} // namespace

struct LogosReadAside::Decoding {
    std::future<Logos> logos = std::async(std::launch::async, decodeLogos);
};

LogosReadAside::LogosReadAside() : decoding_(std::make_unique<Decoding>()) {
    logosAside = &decoding_->logos;
}

LogosReadAside::~LogosReadAside() {
    logosAside = nullptr;
    // A start that ends before its window is made leaves the decoding to finish here, while the
    // application it reads through is still there.
    if (decoding_->logos.valid())
        decoding_->logos.wait();
}

QLayout* SitePanel::createLogos() {
    auto* logos = new QHBoxLayout;
    logos->setSpacing(2);
    const auto logo = [this, logos](const char* name, const QImage& image, int width) {
        auto* picture = make<QLabel>(this, name);
        picture->setFixedSize(width, 87);
        picture->setScaledContents(true);
        picture->setPixmap(QPixmap::fromImage(image));
        logos->addWidget(picture);
        return picture;
    };
    const Logos images = logosAside && logosAside->valid() ? logosAside->get() : decodeLogos();
    Image7 = logo("Image7", images.left, 85);
    Image11 = logo("Image11", images.right, 88);
    Image11->setCursor(Qt::PointingHandCursor);
    Image11->installEventFilter(this);
    logos->addStretch(1);
    return logos;
}

QWidget* SitePanel::createGroup() {
    GroupBox1 = make<QGroupBox>(this, "GroupBox1");
    texts_.add([this](const QString& title) { GroupBox1->setTitle(title); },
               QT_TR_NOOP("Data Koordinat"));
    GroupBox1->installEventFilter(this);
    // On the right of the group's title line: the grid the values come from. Over the group's
    // frame line, which must not show through the text.
    btnDataHazard = make<QToolButton>(this, "btnDataHazard");
    texts_.text(btnDataHazard, QT_TR_NOOP("Data ha&zard\u2026"));
    btnDataHazard->setAutoRaise(true);
    btnDataHazard->setAutoFillBackground(true);
    texts_.toolTip(btnDataHazard,
                   QT_TR_NOOP("Memasang grid hazard lain dari sebuah folder, diperiksa menurut "
                              "aturan grid; setiap keluaran menyebut grid asalnya"));

    auto* grid = new QGridLayout(GroupBox1);
    grid->setContentsMargins(3, 0, 8, 4);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(1, 1);
    createSiteRows(grid);
    createBedrockRows(grid);
    createClassRows(grid);
    createTmaxRow(grid);
    createCategoryRows(grid);
    return GroupBox1;
}

void SitePanel::createSiteRows(QGridLayout* grid) {
    QWidget* group = GroupBox1;
    CBLokasi = make<QComboBox>(group, "CBLokasi");
    CBLokasi->setEditable(true);
    CBLokasi->setInsertPolicy(QComboBox::NoInsert);
    // Some 6,500 names, held as the strings they are: the box's own model would make an item
    // object of each, a millisecond of the window's start.
    CBLokasi->setModel(new QStringListModel(CBLokasi));
    texts_.toolTip(CBLokasi, kPlaceListHint);
    keepNarrow(CBLokasi);
    EdBujur = make<QLineEdit>(group, "EdBujur");
    EdBujur->setText(fromUtf8(kOpeningSiteLon));
    texts_.toolTip(EdBujur, QT_TR_NOOP("Bujur, derajat timur"));
    EdLintang = make<QLineEdit>(group, "EdLintang");
    EdLintang->setText(fromUtf8(kOpeningSiteLat));
    texts_.toolTip(EdLintang, QT_TR_NOOP("Lintang, derajat (selatan negatif)"));
    grid->addWidget(label(group, "Label1", texts_, QT_TR_NOOP("&Lokasi"), CBLokasi), 0, 0);
    grid->addWidget(CBLokasi, 0, 1);
    grid->setRowMinimumHeight(1, 1);
    grid->addWidget(label(group, "Label2", texts_, QT_TR_NOOP("&Bujur"), EdBujur), 2, 0);
    grid->addWidget(EdBujur, 2, 1);
    grid->setRowMinimumHeight(3, 1);
    grid->addWidget(label(group, "Label3", texts_, QT_TR_NOOP("Li&ntang"), EdLintang), 4, 0);
    grid->addWidget(EdLintang, 4, 1);
    grid->setRowMinimumHeight(5, 5);
    // Under the coordinates while the site computed lies at sea.
    LabelSea = make<QLabel>(group, "LabelSea");
    LabelSea->setWordWrap(true);
    LabelSea->setStyleSheet(QStringLiteral("color: #0050a0;"));
    texts_.text(LabelSea, QT_TR_NOOP("Titik ini di laut: nilainya dari grid; periksa lokasinya."));
    LabelSea->hide();
    grid->addWidget(LabelSea, 5, 0, 1, 2);

    // Two buttons a row; "Convert" stays hidden.
    btnHitung = button(group, "btnHitung", texts_, QT_TR_NOOP("&Hitung !"));
    btnClose = button(group, "btnClose", texts_, QT_TR_NOOP("T&utup"));
    btnBrowse = button(group, "btnBrowse", texts_, QT_TR_NOOP("Lihat &peta"));
    btnClrscr = button(group, "btnClrscr", texts_, QT_TR_NOOP("B&ersihkan"));
    btnConvert = button(group, "btnConvert", texts_, QT_TR_NOOP("Konversi"));
    texts_.toolTip(btnHitung, QT_TR_NOOP("Menghitung spektrum situs (Enter di kotak isian)"));
    texts_.toolTip(btnBrowse, QT_TR_NOOP("Menampilkan titik bujur dan lintang di peta"));
    texts_.toolTip(btnClrscr, QT_TR_NOOP("Mengosongkan grafik"));
    btnConvert->setVisible(false);
    auto* buttons = new QGridLayout;
    buttons->setHorizontalSpacing(6);
    buttons->setVerticalSpacing(3);
    buttons->addWidget(btnHitung, 0, 0);
    buttons->addWidget(btnClose, 0, 1);
    buttons->addWidget(btnBrowse, 1, 0);
    buttons->addWidget(btnClrscr, 1, 1);
    buttons->addWidget(btnConvert, 2, 1);
    grid->addLayout(buttons, 6, 0, 1, 2);
    grid->setRowMinimumHeight(7, 8);
}

void SitePanel::createBedrockRows(QGridLayout* grid) {
    QWidget* group = GroupBox1;
    // The heading wraps where "Manual" leaves it too little room.
    auto* heading = label(group, "Label6", texts_, QT_TR_NOOP("Di batuan dasar:"));
    heading->setWordWrap(true);
    CBInputManual = make<QCheckBox>(group, "CBInputManual");
    texts_.text(CBInputManual, QT_TR_NOOP("&Manual"));
    CBInputManual->setFocusPolicy(Qt::StrongFocus);
    texts_.toolTip(
        CBInputManual,
        QT_TR_NOOP("Input manual: perhitungan memakai PGA, Ss, S1 dan TL seperti diketik "
                   "di kotaknya (nilai resmi situs); PGA boleh kosong. Bujur, lintang "
                   "dan Lokasi lalu hanya menamai laporan dan grafik."));
    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(3);
    headingRow->addWidget(heading, 1);
    headingRow->addWidget(CBInputManual);
    grid->addLayout(headingRow, 8, 0, 1, 2);
    grid->setRowMinimumHeight(9, 2);

    edPGA =
        resultBox(group, "edPGA", texts_, QT_TR_NOOP("Percepatan puncak batuan dasar (MCEG), g"));
    edPGAm = resultBox(group, "edPGAm", texts_,
                       QT_TR_NOOP("Percepatan puncak (MCEG) pada kelas situs: PGAm = FPGA x PGA"));
    edSs = resultBox(group, "edSs", texts_,
                     QT_TR_NOOP("Percepatan spektral periode pendek (MCER) di batuan dasar, g"));
    edS1 = resultBox(group, "edS1", texts_,
                     QT_TR_NOOP("Percepatan spektral periode 1 detik (MCER) di batuan dasar, g"));
    edTL = resultBox(group, "edTL", texts_,
                     QT_TR_NOOP("Periode transisi periode panjang TL, dalam detik"));
    int row = 10;
    for (const auto& [name, text, box] : {std::tuple{"Label5", QT_TR_NOOP("P&GA"), edPGA},
                                          std::tuple{"Label12", QT_TR_NOOP("PG&Am"), edPGAm},
                                          std::tuple{"Label7", QT_TR_NOOP("&Ss"), edSs},
                                          std::tuple{"Label8", QT_TR_NOOP("S&1"), edS1},
                                          std::tuple{"Label11", QT_TR_NOOP("&TL"), edTL}}) {
        if (row > 10)
            grid->setRowMinimumHeight(row++, 3);
        grid->addWidget(label(group, name, texts_, text, box), row, 0);
        grid->addWidget(box, row++, 1);
    }
    grid->setRowMinimumHeight(row, 5); // row 19
}

void SitePanel::createClassRows(QGridLayout* grid) {
    QWidget* group = GroupBox1;
    CBKelasSitus = make<QComboBox>(group, "CBKelasSitus");
    CBKelasSitus->setEditable(true);
    CBKelasSitus->setInsertPolicy(QComboBox::NoInsert);
    texts_.toolTip(CBKelasSitus, QT_TR_NOOP("Kelas situs"));
    keepNarrow(CBKelasSitus);
    showClassNames();
    CBKelasSitus->setCurrentIndex(kClassSE);
    grid->addWidget(label(group, "Label10", texts_, kClassLabel, CBKelasSitus), 20, 0);
    grid->addWidget(CBKelasSitus, 20, 1);
    grid->setRowMinimumHeight(21, 5);

    btnSave = button(group, "btnSave", texts_, QT_TR_NOOP("S&impan grafik dan teks "));
    // Its menu, the chart menu's saves, is filled by the window.
    btnSaveMore = make<QToolButton>(group, "btnSaveMore");
    btnSaveMore->setArrowType(Qt::DownArrow);
    btnSaveMore->setPopupMode(QToolButton::InstantPopup);
    // The arrow says it all; the style's own menu mark beside it would repeat it.
    btnSaveMore->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    btnSaveMore->setToolTip(saveMenuHint());
    btnSave->installEventFilter(this);
    grid->addWidget(btnSave, 22, 0, 1, 2);
    grid->setRowMinimumHeight(23, 5);
}

void SitePanel::createTmaxRow(QGridLayout* grid) {
    QWidget* group = GroupBox1;
    edTmax = new Hinted<QLineEdit>(kTmaxBoxWidth, group);
    texts_.toolTip(named(edTmax, "edTmax"),
                   QT_TR_NOOP("Tmax: periode terpanjang grafik dan spektrum, dalam detik"));
    edTmax->installEventFilter(this);
    UDTmax = new UpDown(edTmax, 1, static_cast<int>(kTmaxRange.high),
                        static_cast<int>(kDefaultTmax), group);
    named(UDTmax, "UDTmax")->setFixedWidth(kUpDownWidth);
    UDTmax->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    auto* tmaxRow = new QHBoxLayout;
    tmaxRow->setSpacing(0);
    tmaxRow->addSpacing(9);
    tmaxRow->addWidget(label(group, "Label13", texts_, QT_TR_NOOP("Tma&x"), edTmax));
    tmaxRow->addSpacing(8);
    tmaxRow->addWidget(edTmax);
    tmaxRow->addWidget(UDTmax);
    tmaxRow->addSpacing(13);
    tmaxRow->addWidget(label(group, "Label14", texts_, QT_TR_NOOP("detik")));
    tmaxRow->addStretch(1);
    grid->addLayout(tmaxRow, 24, 0, 1, 2);
    grid->setRowMinimumHeight(25, 5);
}

void SitePanel::createCategoryRows(QGridLayout* grid) {
    QWidget* group = GroupBox1;
    CBKategoriRisiko = named(new Hinted<QComboBox>(kRiskListWidth, group), "CBKategoriRisiko");
    texts_.toolTip(CBKategoriRisiko, QT_TR_NOOP("Kategori risiko bangunan (- untuk tanpa)"));
    // The list's index is the category's number, 0 for none.
    CBKategoriRisiko->addItem(QStringLiteral("-"));
    for (const RiskCategory category :
         {RiskCategory::I, RiskCategory::II, RiskCategory::III, RiskCategory::IV})
        CBKategoriRisiko->addItem(fromUtf8(riskCategoryName(category)));
    auto* riskRow = new QHBoxLayout;
    riskRow->setSpacing(3);
    riskRow->addWidget(
        label(group, "Label16", texts_, QT_TR_NOOP("Kategori &Risiko"), CBKategoriRisiko));
    riskRow->addStretch(1);
    riskRow->addWidget(CBKategoriRisiko);
    grid->addLayout(riskRow, 26, 0, 1, 2);
    grid->setRowMinimumHeight(27, 3);

    CBMCER = make<QCheckBox>(group, "CBMCER");
    texts_.text(CBMCER, QT_TR_NOOP("M&CER"));
    CBMCER->setFocusPolicy(Qt::StrongFocus);
    texts_.toolTip(CBMCER, QT_TR_NOOP("Menampilkan spektrum MCER, putus-putus, di samping kurva "
                                      "desain"));
    edKDS = resultBox(new Hinted<QLineEdit>(kCategoryBoxWidth, group), "edKDS", texts_,
                      QT_TR_NOOP("Kategori Desain Seismik (KDS)"));
    auto* categoryRow = new QHBoxLayout;
    categoryRow->setSpacing(3);
    categoryRow->addWidget(CBMCER);
    categoryRow->addStretch(1);
    categoryRow->addWidget(label(group, "Label17", texts_, QT_TR_NOOP("K&DS"), edKDS));
    categoryRow->addWidget(edKDS);
    grid->addLayout(categoryRow, 28, 0, 1, 2);
}

void SitePanel::setTabOrder() {
    // Reading order: the title line, then row by row, left to right. The arrows of Tmax take no
    // focus: the arrow keys in its box step it.
    QWidget* order[] = {btnDataHazard, CBLokasi, EdBujur,          EdLintang,
                        btnHitung,     btnClose, btnBrowse,        btnClrscr,
                        CBInputManual, edPGA,    edPGAm,           edSs,
                        edS1,          edTL,     CBKelasSitus,     btnSave,
                        btnSaveMore,   edTmax,   CBKategoriRisiko, CBMCER,
                        edKDS};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void SitePanel::placeOverlaidButtons() {
    // "Data hazard..." centred on the title's line, at the group's right end.
    QStyleOptionGroupBox option;
    option.initFrom(GroupBox1);
    option.text = GroupBox1->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = GroupBox1->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, GroupBox1);
    const QSize hazard = btnDataHazard->sizeHint();
    btnDataHazard->setGeometry(GroupBox1->geometry().right() + 1 - hazard.width(),
                               GroupBox1->y() + title.center().y() + 1 - hazard.height() / 2,
                               hazard.width(), hazard.height());
    btnDataHazard->raise();
    // The arrow inside the save button's right end.
    const QRect save = btnSave->geometry();
    btnSaveMore->setGeometry(save.right() + 1 - kSaveMoreWidth, save.y(), kSaveMoreWidth,
                             save.height());
    btnSaveMore->raise();
}

bool SitePanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize) &&
        (watched == GroupBox1 || watched == btnSave))
        placeOverlaidButtons();
    else if (type == QEvent::MouseButtonRelease && watched == Image11)
        emit logoClicked();
    else if (type == QEvent::KeyPress && watched == edTmax) {
        // The arrow keys step Tmax as the up-down control's arrows do.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            UDTmax->step(key == Qt::Key_Up ? UpDown::Button::Up : UpDown::Button::Down);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A coordinate box holds one number: a comma in it, where it has no point, is a decimal comma
// ("106,8" is 106.8).
std::string coordinateText(const QString& typed) {
    QString text = typed;
    if (text.count(u',') == 1 && !text.contains(u'.'))
        text.replace(u',', u'.');
    return toUtf8(text);
}

SiteRequest SitePanel::request() const {
    SiteRequest request;
    request.lonText = coordinateText(EdBujur->text());
    request.latText = coordinateText(EdLintang->text());
    request.placeText = toUtf8(CBLokasi->currentText());
    request.tmaxText = toUtf8(edTmax->text());
    // A typed text that names no entry selects none, which counts as all classes.
    request.classIndex = CBKelasSitus->findText(CBKelasSitus->currentText(), Qt::MatchFixedString);
    if (CBKategoriRisiko->currentIndex() > 0)
        request.risk = static_cast<RiskCategory>(CBKategoriRisiko->currentIndex());
    if (CBInputManual->isChecked())
        request.entered = EnteredHazard{toUtf8(edSs->text()), toUtf8(edS1->text()),
                                        toUtf8(edTL->text()), toUtf8(edPGA->text())};
    return request;
}

void SitePanel::showRun(const RunResult& run) {
    // Up to six decimals, without the zeros that say nothing: TL = 20, PGA = 0.4, Ss = 0.812345.
    const auto show = [](QLineEdit* box, double value) {
        QString text = std::isnan(value) ? QString() : fromUtf8(formatFixed(value, 1, 6));
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        box->setText(text);
    };
    // PGAm = FPGA x PGA is a class's: a run of all classes has none to show.
    if (run.classes.size() == 1)
        show(edPGAm, run.PGAm);
    else
        edPGAm->clear();
    edPGAm->setPlaceholderText(run.classes.size() == 1 ? QString() : texts_.tr(kPerClass));
    if (run.source == HazardSource::Grid) {
        show(edPGA, run.hazard.PGA);
        show(edSs, run.hazard.Ss);
        show(edS1, run.hazard.S1);
        show(edTL, run.hazard.TL);
    }
    edKDS->setText(fromUtf8(designCategoryText(run)));
}

void SitePanel::showSeaNote(bool atSea) {
    LabelSea->setVisible(atSea);
}

void SitePanel::clearRun() {
    showSeaNote(false);
    edPGAm->clear();
    edPGAm->setPlaceholderText(QString());
    edKDS->clear();
    if (!CBInputManual->isChecked())
        for (QLineEdit* box : {edPGA, edSs, edS1, edTL})
            box->clear();
}

void SitePanel::showJob(const Job& job) {
    EdBujur->setText(fromUtf8(job.site.lonText));
    EdLintang->setText(fromUtf8(job.site.latText));
    CBLokasi->setEditText(fromUtf8(job.site.placeText));
    edTmax->setText(fromUtf8(job.site.tmaxText));
    CBKategoriRisiko->setCurrentIndex(job.site.risk ? static_cast<int>(*job.site.risk) : 0);
    {
        const QSignalBlocker blockMcer(CBMCER);
        CBMCER->setChecked(job.mcer);
    }
    CBInputManual->setChecked(job.site.entered.has_value());
    if (job.site.entered) {
        edSs->setText(fromUtf8(job.site.entered->Ss));
        edS1->setText(fromUtf8(job.site.entered->S1));
        edTL->setText(fromUtf8(job.site.entered->TL));
        edPGA->setText(fromUtf8(job.site.entered->PGA));
    }
}

void SitePanel::showPoint(std::string_view lonText, std::string_view latText) {
    EdBujur->setText(fromUtf8(lonText));
    EdLintang->setText(fromUtf8(latText));
}

void SitePanel::clearPlaces() {
    placeModel().setStringList({QString::fromLatin1(kUserInputEntry)});
}

QStringListModel& SitePanel::placeModel() const {
    return static_cast<QStringListModel&>(*CBLokasi->model());
}

void SitePanel::showPlaces(const std::vector<std::string>& list) {
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(list.size()));
    for (std::size_t i = 1; i < list.size(); ++i)
        entries << fromUtf8(list[i]);
    placeModel().setStringList(QStringList{QString::fromLatin1(kUserInputEntry)} + entries);
    // The list drops down wide enough for the longest name. Measuring all 6,500 would take a
    // third of the start-up; the widest is among those with the most characters.
    constexpr qsizetype kMeasured = 32;
    const auto measuredEnd = entries.begin() + std::min(kMeasured, entries.size());
    std::partial_sort(entries.begin(), measuredEnd, entries.end(),
                      [](const QString& a, const QString& b) { return a.size() > b.size(); });
    dropDownWidth(CBLokasi, QStringList(entries.begin(), measuredEnd));
    CBLokasi->setCurrentIndex(-1);
    CBLokasi->setEditText(QString());
}

void SitePanel::setEnteredValues(bool entered) {
    for (QLineEdit* box : {edPGA, edSs, edS1, edTL})
        setEntryBox(box, entered);
    if (entered)
        edSs->setFocus();
}

void SitePanel::showClassSource(const std::optional<SoilClassSource>& fromLog, bool stale) {
    classFromLog_ = fromLog;
    classStale_ = stale;
    auto* name = GroupBox1->findChild<QLabel*>(QStringLiteral("Label10"));
    name->setText(texts_.tr(fromLog ? kClassFromLogLabel : stale ? kStaleClassLabel : kClassLabel));
    name->setStyleSheet(fromLog ? QStringLiteral("color: #0000a0; font-weight: bold;")
                        : stale ? QStringLiteral("color: #c00000; font-weight: bold;")
                                : QString());
    name->setToolTip(fromLog ? texts_.tr(kClassFromLogHint).arg(fromUtf8(fromLog->logName))
                     : stale ? texts_.tr(kStaleClassHint)
                             : QString());
}

void SitePanel::showClassNames() {
    // The class entries are the core's, in the window's language; the entry chosen stays.
    const bool english = windowLanguage() == Language::English;
    QStringList classes;
    for (const SiteClassFacts& facts : kSiteClasses)
        classes << fromUtf8(english ? facts.englishItem : facts.item);
    const int chosen = CBKelasSitus->currentIndex();
    const QString typed = CBKelasSitus->currentText();
    // A text typed that names no entry stays as typed; an entry's text is the entry's anew.
    const bool typedOwn = chosen < 0 || typed != CBKelasSitus->itemText(chosen);
    const QSignalBlocker quiet(CBKelasSitus);
    if (CBKelasSitus->count() == 0) {
        CBKelasSitus->addItems(classes);
    } else {
        for (int i = 0; i < classes.size(); ++i)
            CBKelasSitus->setItemText(i, classes[i]);
        CBKelasSitus->setEditText(typedOwn ? typed : CBKelasSitus->itemText(chosen));
    }
    dropDownWidth(CBKelasSitus, classes);
}

QString SitePanel::saveMenuHint() const {
    return tr("Simpan PDF…, simpan spektrum…, proyek");
}

void SitePanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        texts_.retranslate();
        showClassNames();
        showClassSource(classFromLog_, classStale_);
        if (!edPGAm->placeholderText().isEmpty())
            edPGAm->setPlaceholderText(texts_.tr(kPerClass));
        btnSaveMore->setToolTip(saveMenuHint());
        placeOverlaidButtons();
    }
    QWidget::changeEvent(event);
}

SitePanelScroll::SitePanelScroll(SitePanel* panel, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("PanelScroll"));
    setFrameShape(QFrame::NoFrame);
    // Tab goes from the panel's last control to the sheets: the scroll area itself takes none.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(panel);
    setFixedWidth(panel->width());
    panel->installEventFilter(this);
    // The scroll area itself brings a line edit's cursor into view, which can leave the box cut.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* focused) { showFocused(focused); });
}

void SitePanelScroll::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitWidth();
}

bool SitePanelScroll::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::Resize)
        fitWidth();
    return QScrollArea::eventFilter(watched, event);
}

void SitePanelScroll::fitWidth() {
    const bool scrolls = height() < widget()->height();
    setFixedWidth(widget()->width() + (scrolls ? verticalScrollBar()->sizeHint().width() : 0));
}

void SitePanelScroll::showFocused(QWidget* focused) {
    if (!focused || !widget()->isAncestorOf(focused))
        return;
    // The place box's own line edit stands for the box.
    if (qobject_cast<QComboBox*>(focused->parentWidget()))
        focused = focused->parentWidget();
    const QPoint centre = focused->mapTo(widget(), focused->rect().center());
    ensureVisible(centre.x(), centre.y(), focused->width() / 2 + 1, focused->height() / 2 + 1);
}

} // namespace kev
