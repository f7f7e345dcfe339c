/*
 * Edits a building as a table of levels with its structural systems, periods and modal shears, and
 * shows the lateral forces computed for it. An edit ends in changed(), which emits
 * buildingChanged; texts() then gives the form's content as strings for a run, and showRun()
 * brings the outcome back. showForces() draws from the kept outcome and the table as it stands, so
 * it can also redraw after a language change without a new run. While code fills the controls
 * itself, filling_ holds the signal back. Fixed captions are registered with texts_, and the
 * systems' entries are renamed by nameSystems().
 */
#include "app/LateralForceSheet.h"

#include "app/Prompts.h"
#include "app/SaveDialogs.h"
#include "app/TablePaste.h"
#include "app/WindowLanguage.h"
#include "data/DataFiles.h"
#include "data/Format.h"
#include "forces/StructuralSystem.h"
#include "render/QtCanvas.h"
#include "render/Utf8Text.h"
#include "results/ForceDiagram.h"
#include "results/ForceReport.h"
#include "results/Report.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kev {

// The drawing of one direction's forces, drawn by the core on the widget's painter.
class ForceDiagramView : public QWidget {
public:
    ForceDiagramView(QString direction, QWidget* parent)
        : QWidget(parent), direction_(std::move(direction)) {
        setMinimumSize(200, 200);
    }
    // Hides QWidget::show(), so a call without levels does not compile on this type. An empty list
    // is how clearResults blanks the drawing, and update() only schedules the repaint.
    void show(std::vector<ForceDiagramLevel> levels) {
        levels_ = std::move(levels);
        update();
    }
    const std::vector<ForceDiagramLevel>& levels() const { return levels_; }

protected:
    // Size and language are read at each paint, so a resize or a new language needs no more than a
    // repaint.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        CanvasState state;
        QtCanvas canvas(painter, state);
        drawForceDiagram(canvas, width(), height(), levels_, toUtf8(direction_), windowLanguage());
    }

private:
    QString direction_;
    std::vector<ForceDiagramLevel> levels_;
};

namespace {

// Serves as the row count of a new table and as the least that setRows leaves.
constexpr int kEmptyRows = 12;
// The item data of a system's entry: its number in the table; empty for a group's heading and
// for "the same as X".
constexpr int kCodeRole = Qt::UserRole + 1;
// The item data of a group's heading: its letter.
constexpr int kGroupRole = Qt::UserRole + 2;

// A system's entry, named in the window's language.
QString systemEntry(const StructuralSystem& system) {
    const bool english = windowLanguage() == Language::English;
    // The search box's completer hands this exact text back and the X list is searched for it, so
    // the list's items and the completion entries must both come from here.
    return fromUtf8(std::string(system.code)) + QStringLiteral("  ") +
           fromUtf8(std::string(english ? system.nameEn : system.nameId)) +
           QStringLiteral("  (R ") + fromUtf8(formatShortest(system.R)) + QLatin1Char(')');
}

QString groupHeading(const SystemGroup& group) {
    const bool english = windowLanguage() == Language::English;
    return QString(QLatin1Char(group.letter)) + QStringLiteral(". ") +
           fromUtf8(std::string(english ? group.nameEn : group.nameId));
}

// A text as the run reads a number: a decimal comma is a point.
std::string numberText(const QLineEdit* edit) {
    QString text = edit->text().trimmed();
    // " 1,25 " becomes "1.25". Nothing is checked here: a blank box gives an empty string and
    // other text goes on as typed.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return toUtf8(text);
}

} // namespace

LateralForceSheet::LateralForceSheet(Prompts& prompts, QWidget* parent)
    : QWidget(parent), prompts_(prompts) {
    // The controls are made in the order the focus moves through them.
    QLabel* intro = makeIntro();
    // The order also follows need: the level table and the building controls must exist before the
    // two layout steps place them, and the results before showRun writes to them.
    makeLevelTable();
    makeBuildingControls();
    QGridLayout* choices = layOutChoices();
    QWidget* input = layOutInput(intro, choices);
    QWidget* output = makeResults();

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(input);
    split->addWidget(output);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setSizes({440, 760});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);

    // Connected only after the lists are filled, so that choosing their first entries does not
    // count as an edit.
    connectControls();
    buildingName_ = tr("tabel tingkat");
    // With no run yet, this puts the first prompt into the status line.
    showRun(nullptr);
}

// What the sheet asks for, above the table of levels.
QLabel* LateralForceSheet::makeIntro() {
    auto* intro = new QLabel(this);
    texts_.text(intro,
                QT_TR_NOOP("Tingkat bangunan dari bawah ke atas: nama, elevasi di atas taraf "
                           "penjepitan (m) dan berat seismik (kN). Ketik, tempel dari spreadsheet "
                           "(Ctrl+V) atau buka file CSV. Nilai desain, Ie dan KDS diambil dari "
                           "hasil hitungan: pilih satu kelas situs dan kategori risiko."));
    intro->setWordWrap(true);
    return intro;
}

// The table of levels, with a row for each level and its columns' headings in the window's
// language.
void LateralForceSheet::makeLevelTable() {
    // The columns are name, elevation and weight, the order in which readTable hands the cells on;
    // kHeadings follows it too.
    ForceLevels = new QTableWidget(kEmptyRows, 3, this);
    ForceLevels->setObjectName(QStringLiteral("ForceLevels"));
    static constexpr const char* kHeadings[] = {QT_TR_NOOP("Tingkat"), QT_TR_NOOP("Elevasi (m)"),
                                                QT_TR_NOOP("Berat (kN)")};
    for (int c = 0; c < 3; ++c) {
        // A header section has no item until one is set, and the callback below dereferences it,
        // so the item comes first. The callback looks the item up by column each time it runs.
        ForceLevels->setHorizontalHeaderItem(c, new QTableWidgetItem);
        texts_.add(
            [this, c](const QString& text) { ForceLevels->horizontalHeaderItem(c)->setText(text); },
            kHeadings[c]);
    }
    ForceLevels->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Lets eventFilter take paste and delete before the table does. While a cell's editor is open,
    // it has the focus and gets the keys first.
    ForceLevels->installEventFilter(this);
}

// The building's file buttons, the systems' search and lists, the periods, the modal shears and
// the choice of Ta by the number of stories.
void LateralForceSheet::makeBuildingControls() {
    btnForceOpen = new QPushButton(this);
    texts_.text(btnForceOpen, QT_TR_NOOP("Buka bangunan..."));
    btnForceOpen->setObjectName(QStringLiteral("btnForceOpen"));
    btnForceSave = new QPushButton(this);
    texts_.text(btnForceSave, QT_TR_NOOP("Simpan bangunan..."));
    btnForceSave->setObjectName(QStringLiteral("btnForceSave"));

    EdSystemSearch = new QLineEdit(this);
    EdSystemSearch->setObjectName(QStringLiteral("EdSystemSearch"));
    texts_.add([this](const QString& text) { EdSystemSearch->setPlaceholderText(text); },
               QT_TR_NOOP("Cari sistem (nomor atau nama)"));
    CBSystemX = new QComboBox(this);
    CBSystemX->setObjectName(QStringLiteral("CBSystemX"));
    CBSystemY = new QComboBox(this);
    CBSystemY->setObjectName(QStringLiteral("CBSystemY"));
    // fillSystems attaches a completer to EdSystemSearch for the X list, so the search box has to
    // exist by now.
    fillSystems(CBSystemX, false);
    fillSystems(CBSystemY, true);

    // The boxes have no validator: their text goes to the run as a string, and the placeholder
    // says what a blank one means. The form itself does not fill in Ta or copy X to Y.
    const auto numberBox = [this](const char* name, const char* placeholder) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        texts_.add([edit](const QString& text) { edit->setPlaceholderText(text); }, placeholder);
        return edit;
    };
    EdPeriodX = numberBox("EdPeriodX", QT_TR_NOOP("kosong: Ta"));
    EdPeriodY = numberBox("EdPeriodY", QT_TR_NOOP("kosong: sama dengan X"));
    EdRsaShearX = numberBox("EdRsaShearX", QT_TR_NOOP("kosong: tidak ada"));
    EdRsaShearY = numberBox("EdRsaShearY", QT_TR_NOOP("kosong: sama dengan X"));
    CBTaStories = new QCheckBox(this);
    texts_.text(CBTaStories,
                QT_TR_NOOP("Ta = 0,1 N (rangka pemikul momen, N <= 12, tinggi tingkat >= 3 m)"));
    CBTaStories->setObjectName(QStringLiteral("CBTaStories"));
}

// The grid of the choices: a row per quantity, its X and Y side by side.
QGridLayout* LateralForceSheet::layOutChoices() {
    const auto label = [this](const char* source) {
        auto* shown = new QLabel(this);
        texts_.text(shown, source);
        return shown;
    };
    // Made without a parent; layOutInput adds it to the left side's layout, which takes it over
    // and moves its widgets into that panel.
    auto* choices = new QGridLayout;
    choices->addWidget(label(QT_TR_NOOP("Sistem struktur")), 0, 0);
    // The last two numbers are the rows and columns spanned: one row across both the X and the Y
    // column.
    choices->addWidget(EdSystemSearch, 0, 1, 1, 2);
    choices->addWidget(label(QT_TR_NOOP("Arah X")), 1, 0);
    choices->addWidget(CBSystemX, 1, 1, 1, 2);
    choices->addWidget(label(QT_TR_NOOP("Arah Y")), 2, 0);
    choices->addWidget(CBSystemY, 2, 1, 1, 2);
    choices->addWidget(label(QT_TR_NOOP("Periode analisis T (detik)")), 3, 0);
    choices->addWidget(EdPeriodX, 3, 1);
    choices->addWidget(EdPeriodY, 3, 2);
    choices->addWidget(label(QT_TR_NOOP("Geser dasar ragam Vt (kN)")), 4, 0);
    choices->addWidget(EdRsaShearX, 4, 1);
    choices->addWidget(EdRsaShearY, 4, 2);
    choices->addWidget(CBTaStories, 5, 0, 1, 3);
    choices->setColumnStretch(1, 1);
    choices->setColumnStretch(2, 1);
    return choices;
}

// The left side: the introduction, the table, its buttons and the choices.
QWidget* LateralForceSheet::layOutInput(QLabel* intro, QGridLayout* choices) {
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnForceOpen);
    buttons->addWidget(btnForceSave);
    buttons->addStretch(1);

    auto* input = new QWidget(this);
    auto* inputLayout = new QVBoxLayout(input);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    inputLayout->addWidget(intro);
    // Only the table has a stretch factor, so extra height goes to the levels.
    inputLayout->addWidget(ForceLevels, 1);
    inputLayout->addLayout(buttons);
    inputLayout->addLayout(choices);
    return input;
}

// The right side: the status and the results' sheets, one per direction and one of details.
QWidget* LateralForceSheet::makeResults() {
    ForceStatus = new QLabel(this);
    ForceStatus->setObjectName(QStringLiteral("ForceStatus"));
    ForceStatus->setWordWrap(true);
    // The messages shown here include errors and warnings put together elsewhere; as plain text, a
    // character such as "<" appears as itself and is not read as markup.
    ForceStatus->setTextFormat(Qt::PlainText);

    ForceResults = new QTabWidget(this);
    ForceResults->setObjectName(QStringLiteral("ForceResults"));
    addDirectionPage(QStringLiteral("X"), QT_TR_NOOP("Arah X"), ForceResultX, diagramX_,
                     ForceDiagramX);
    addDirectionPage(QStringLiteral("Y"), QT_TR_NOOP("Arah Y"), ForceResultY, diagramY_,
                     ForceDiagramY);
    ForceValues = new QPlainTextEdit(ForceResults);
    ForceValues->setObjectName(QStringLiteral("ForceValues"));
    ForceValues->setReadOnly(true);
    ForceValues->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ForceValues->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The callback keeps this index, not the page, so a tab inserted before this one or moved
    // would make it rename the wrong tab.
    const int details = ForceResults->addTab(ForceValues, QString());
    texts_.add([this, details](const QString& text) { ForceResults->setTabText(details, text); },
               QT_TR_NOOP("Rincian dan pasal"));

    auto* output = new QWidget(this);
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->setContentsMargins(0, 0, 0, 0);
    outputLayout->addWidget(ForceStatus);
    outputLayout->addWidget(ForceResults, 1);
    return output;
}

// A direction's sheet of results: its table of levels beside its drawing.
void LateralForceSheet::addDirectionPage(const QString& name, const char* caption,
                                         QTableWidget*& table, ForceDiagramView*& diagram,
                                         QWidget*& diagramWidget) {
    auto* page = new QSplitter(Qt::Horizontal, ForceResults);
    // The seven columns are only a start: showTable sets the count from the headings it is given.
    table = new QTableWidget(0, 7, page);
    table->setObjectName(QStringLiteral("ForceResult") + name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    diagram = new ForceDiagramView(name, page);
    diagram->setObjectName(QStringLiteral("ForceDiagram") + name);
    // Both members point to the same widget; the one of the concrete type is needed for passing
    // levels to show().
    diagramWidget = diagram;
    page->addWidget(table);
    page->addWidget(diagram);
    page->setStretchFactor(0, 1);
    page->setStretchFactor(1, 1);
    page->setSizes({500, 320});
    // As with the details tab, the index is kept by the callback, so the pages must stay in the
    // order they are added.
    const int tab = ForceResults->addTab(page, QString());
    texts_.add([this, tab](const QString& text) { ForceResults->setTabText(tab, text); }, caption);
}

// Every edit of the building runs it again; the search narrows the lists of systems.
void LateralForceSheet::connectControls() {
    // cellChanged also fires when code writes a cell, and filling_ does not stop the new row, only
    // the signal sent by changed(). A paste that reaches the last row can therefore still make the
    // table grow.
    connect(ForceLevels, &QTableWidget::cellChanged, this, [this](int row, int) {
        // Typing in the last row gives the table a new empty one below it.
        if (row == ForceLevels->rowCount() - 1)
            ForceLevels->insertRow(ForceLevels->rowCount());
        changed();
    });
    // Typing a search does not run the building again; that happens only when a picked completion
    // changes the X system.
    connect(EdSystemSearch, &QLineEdit::textChanged, this,
            [this](const QString& text) { filterSystems(text); });
    for (QComboBox* box : {CBSystemX, CBSystemY})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { changed(); });
    // textChanged also fires on setText, which is why showTexts fills these boxes with filling_
    // set.
    for (QLineEdit* edit : {EdPeriodX, EdPeriodY, EdRsaShearX, EdRsaShearY})
        connect(edit, &QLineEdit::textChanged, this, [this] { changed(); });
    connect(CBTaStories, &QCheckBox::toggled, this, [this] { changed(); });
    connect(btnForceOpen, &QPushButton::clicked, this, [this] { btnForceOpenClick(); });
    connect(btnForceSave, &QPushButton::clicked, this, [this] { btnForceSaveClick(); });
}

// The systems' entries and their groups' headings named again in the window's language, and the
// search box's completion with them.
void LateralForceSheet::nameSystems() {
    // An item is recognised by the data under its roles and not by its text, so the text can be
    // replaced freely. The current index stays as it was, hence no new run. The "same as X" item
    // has neither code nor letter and is skipped; texts_ renames it.
    QStringList entries;
    for (QComboBox* box : {CBSystemX, CBSystemY}) {
        // The cast holds because fillSystems gives both boxes a QStandardItemModel; another kind
        // of model would break it.
        auto* model = static_cast<QStandardItemModel*>(box->model());
        for (int row = 0; row < model->rowCount(); ++row) {
            QStandardItem* item = model->item(row);
            const std::string code = toUtf8(item->data(kCodeRole).toString());
            const QString letter = item->data(kGroupRole).toString();
            if (const StructuralSystem* system = code.empty() ? nullptr : findSystem(code)) {
                item->setText(systemEntry(*system));
                // Both lists hold the same systems, so collecting from one keeps each completion
                // entry single.
                if (box == CBSystemX)
                    entries << item->text();
            } else if (!letter.isEmpty()) {
                for (const SystemGroup& group : systemGroups())
                    if (QLatin1Char(group.letter) == letter.front())
                        item->setText(groupHeading(group));
            }
        }
    }
    // A completer built from a string list keeps it in a QStringListModel. Without new strings
    // there, a picked completion would no longer match an item of the X list.
    if (QCompleter* completer = EdSystemSearch->completer())
        if (auto* list = qobject_cast<QStringListModel*>(completer->model()))
            list->setStringList(entries);
}

// Fills the box with the groups in their order, each as a heading followed by its systems. With
// sameAsX, an extra entry that stands for X's system goes first, so row 0 is a heading in the X
// box and that entry in the Y box; showTexts relies on both positions.
void LateralForceSheet::fillSystems(QComboBox* box, bool sameAsX) {
    auto* model = new QStandardItemModel(box);
    QStringList entries;
    if (sameAsX) {
        auto* same = new QStandardItem;
        // The model owns this item and the callback keeps a bare pointer to it, so the model must
        // not be replaced or the row removed while texts_ can still call it.
        texts_.add([same](const QString& text) { same->setText(text); },
                   QT_TR_NOOP("(sama dengan X)"));
        // An empty code is what texts() passes on for Y when this entry is chosen.
        same->setData(QString(), kCodeRole);
        model->appendRow(same);
    }
    for (const SystemGroup& group : systemGroups()) {
        auto* heading = new QStandardItem(groupHeading(group));
        heading->setData(QString(QLatin1Char(group.letter)), kGroupRole);
        // Without flags a heading can be neither chosen nor highlighted, and the searches for a
        // selectable row pass over it.
        heading->setFlags(Qt::NoItemFlags);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        model->appendRow(heading);
        // The whole table is gone through for each group, so systems keep their table order inside
        // a group wherever they stand in it.
        for (const StructuralSystem& system : structuralSystems()) {
            if (system.group() != group.letter)
                continue;
            auto* item = new QStandardItem(systemEntry(system));
            item->setData(fromUtf8(std::string(system.code)), kCodeRole);
            model->appendRow(item);
            entries << item->text();
        }
    }
    box->setModel(model);
    // The entries are long names: the box is as wide as its place, its list as wide as they are.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    // Measured after setModel, since the width comes from the entries in the view.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0));
    // Found by any part of its number or name as it is typed into the search box, or into the
    // list's own completion.
    auto* completer = new QCompleter(entries, box);
    // With MatchContains, text from the middle of a name finds the entry too, not just its
    // beginning.
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    box->setEditable(false);
    // The search box takes the completer of the X list, so a picked completion sets the system of
    // X and leaves the choice for Y alone.
    if (!sameAsX)
        EdSystemSearch->setCompleter(completer);
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& text) {
                // findText compares the whole text, case included, and gives -1 when no item has
                // it; the selection then stays.
                const int found = CBSystemX->findText(text);
                if (found >= 0)
                    CBSystemX->setCurrentIndex(found);
            });
    // The first system, not a heading.
    for (int i = 0; i < model->rowCount(); ++i)
        if (model->item(i)->flags() & Qt::ItemIsSelectable) {
            // For X this is row 1 when the first group has a system, as row 0 is its heading. For
            // Y it is row 0, the "same as X" entry.
            box->setCurrentIndex(i);
            break;
        }
}

// Hides rows of the drop-down lists only. The items stay in the models, so the chosen system does
// not change even when its own row is hidden.
void LateralForceSheet::filterSystems(const QString& text) {
    const QString wanted = text.trimmed();
    for (QComboBox* box : {CBSystemX, CBSystemY}) {
        auto* view = qobject_cast<QListView*>(box->view());
        const auto* model = qobject_cast<QStandardItemModel*>(box->model());
        if (!view || !model)
            continue;
        for (int i = 0; i < model->rowCount(); ++i) {
            const QStandardItem* item = model->item(i);
            // Headings and "same as X" carry no code and so stay visible whatever is typed.
            const bool system = !item->data(kCodeRole).toString().isEmpty();
            const bool shown = !system || wanted.isEmpty() ||
                               item->text().contains(wanted, Qt::CaseInsensitive) ||
                               item->toolTip().contains(wanted, Qt::CaseInsensitive);
            view->setRowHidden(i, !shown);
        }
    }
}

void LateralForceSheet::selectSystem(QComboBox* box, const std::string& code) {
    // The code is looked up first and the table's own spelling is compared with the items. An
    // unknown or empty code leaves wanted empty: in the Y box that matches "same as X", while in
    // the X box only headings have an empty code, and these are not selectable, so the selection
    // stays.
    const StructuralSystem* system = findSystem(code);
    const QString wanted = system ? fromUtf8(std::string(system->code)) : QString();
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i, kCodeRole).toString() == wanted &&
            (box->model()->flags(box->model()->index(i, 0)) & Qt::ItemIsSelectable)) {
            box->setCurrentIndex(i);
            return;
        }
}

// Reads the cells afresh at each call, so the status, the saved file and the run's input all
// follow what the table shows now.
BuildingRead LateralForceSheet::readTable() const {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < ForceLevels->rowCount(); ++r) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < ForceLevels->columnCount(); ++c) {
            const QTableWidgetItem* item = ForceLevels->item(r, c);
            // A cell never filled has no item and counts as empty text. Blank rows are passed on
            // too, and readBuildingTable deals with them.
            row.push_back(item ? toUtf8(item->text()) : std::string());
        }
    }
    return readBuildingTable(rows);
}

// Gives nothing when the table has an error or no level, so a caller has to expect an empty result
// while the user is still typing.
std::optional<BuildingTexts> LateralForceSheet::texts() const {
    const BuildingRead read = readTable();
    if (!read.ok() || read.building.levels.empty())
        return std::nullopt;
    BuildingTexts texts;
    texts.name = toUtf8(buildingName_);
    // The levels travel as CSV text made from the parsed building, not from the raw cells;
    // showTexts reads the same form back.
    texts.levels = buildingCsvText(read.building);
    texts.systemX = toUtf8(CBSystemX->currentData(kCodeRole).toString());
    texts.systemY = toUtf8(CBSystemY->currentData(kCodeRole).toString());
    texts.periodX = numberText(EdPeriodX);
    texts.periodY = numberText(EdPeriodY);
    texts.rsaShearX = numberText(EdRsaShearX);
    texts.rsaShearY = numberText(EdRsaShearY);
    texts.taFromStories = CBTaStories->isChecked();
    return texts;
}

void LateralForceSheet::changed() {
    // Writing one cell or box emits a signal of its own, so without this check filling the form
    // would set off a run for each one.
    if (filling_)
        return;
    // Nothing is redrawn here: the results on screen change once showRun is called.
    emit buildingChanged();
}

void LateralForceSheet::setRows(const std::vector<std::vector<std::string>>& rows) {
    filling_ = true;
    // clearContents keeps the header items; clear() would delete them, and the heading callbacks
    // would then dereference null.
    ForceLevels->clearContents();
    // One row more than the data, and at least kEmptyRows: 5 levels give 12 rows, 20 give 21. The
    // last row is never written here, so the cellChanged handler adds no further one.
    ForceLevels->setRowCount(std::max(kEmptyRows, static_cast<int>(rows.size()) + 1));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            ForceLevels->setItem(static_cast<int>(r), static_cast<int>(c),
                                 new QTableWidgetItem(fromUtf8(rows[r][c])));
    // Cleared without regard to its earlier value, so a caller that goes on filling has to set it
    // again.
    filling_ = false;
}

// Puts a stored building into the form, or empties the form when there is none. It neither emits
// buildingChanged nor redraws the results; showRun does the latter.
void LateralForceSheet::showTexts(const std::optional<BuildingTexts>& texts) {
    filling_ = true;
    const BuildingRead read = texts ? readBuildingCsv(texts->levels) : BuildingRead{};
    setRows(buildingTableRows(read.building));
    // setRows has just cleared the flag, and the controls below would otherwise each emit
    // buildingChanged.
    filling_ = true;
    buildingName_ = texts && !texts->name.empty() ? fromUtf8(texts->name) : tr("tabel tingkat");
    selectSystem(CBSystemX, texts ? texts->systemX : std::string());
    // selectSystem leaves X as it was for an unknown code, so the first system is set here; row 0
    // is a heading.
    if (!texts || !findSystem(texts->systemX))
        CBSystemX->setCurrentIndex(1);
    if (texts && findSystem(texts->systemY))
        selectSystem(CBSystemY, texts->systemY);
    else
        CBSystemY->setCurrentIndex(0);
    EdPeriodX->setText(texts ? fromUtf8(texts->periodX) : QString());
    EdPeriodY->setText(texts ? fromUtf8(texts->periodY) : QString());
    EdRsaShearX->setText(texts ? fromUtf8(texts->rsaShearX) : QString());
    EdRsaShearY->setText(texts ? fromUtf8(texts->rsaShearY) : QString());
    CBTaStories->setChecked(texts && texts->taFromStories);
    filling_ = false;
}

void LateralForceSheet::showTable(QTableWidget* table, const std::vector<std::string>& headings,
                                  const std::vector<std::vector<std::string>>& rows) {
    // clear() also drops the headings but keeps the row and column counts, so both counts and the
    // labels are set again below.
    table->clear();
    table->setColumnCount(static_cast<int>(headings.size()));
    QStringList labels;
    for (const std::string& heading : headings)
        labels << fromUtf8(heading);
    // Labels go only to columns that exist, so the column count has to be set before them.
    table->setHorizontalHeaderLabels(labels);
    table->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(fromUtf8(rows[r][c]));
            // The first column stays left aligned, the others line up on the right as figures do.
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    table->resizeColumnsToContents();
}

void LateralForceSheet::clearResults() {
    for (QTableWidget* table : {ForceResultX, ForceResultY}) {
        table->clear();
        // clear() alone would leave the old number of empty rows.
        table->setRowCount(0);
    }
    diagramX_->show({});
    diagramY_->show({});
    ForceValues->clear();
}

// The pointer is not kept: the run's forces go into shown_, so the sheet can redraw later. Null
// forgets the previous run.
void LateralForceSheet::showRun(const RunResult* run) {
    if (run)
        shown_ = run->forces;
    else
        shown_.reset();
    showForces();
}

// The kept outcome is laid out again in the new language, without a new run. Tables, drawings and
// status are built in code, so texts_ does not reach them.
void LateralForceSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        texts_.retranslate();
        nameSystems();
        showForces();
    }
    QWidget::changeEvent(event);
}

void LateralForceSheet::showForces() {
    // Cleared first, so that no branch below leaves figures of an earlier run beside a new
    // message.
    clearResults();
    const Language language = windowLanguage();
    const BuildingRead table = readTable();
    QString status;
    bool warning = false;
    // A table without levels can come back either as a valid building with none or as the NoLevels
    // error. Both get the neutral prompt; other errors are shown as warnings.
    const bool empty =
        table.ok() ? table.building.levels.empty() : table.error->rule == BuildingRule::NoLevels;
    if (empty) {
        status = tr("Isi tabel tingkat: elevasi dan berat tiap tingkat.");
    } else if (!table.ok()) {
        status = tr("Tabel tingkat: %1").arg(fromUtf8(buildingErrorText(*table.error, language)));
        // The branches go from the input to the outcome: a table that cannot be read is reported
        // even when forces of an earlier run are still kept.
        warning = true;
    } else if (!shown_) {
        // shown_ has two layers: empty means no run at all, while a set but empty inner value
        // means a run that carries no forces.
        status = tr("Hitung spektrum untuk satu kelas situs dan kategori risiko.");
    } else if (!*shown_) {
        status = tr("Hitung lagi: hasil belum memuat bangunan ini.");
    } else if (!(*shown_)->ok()) {
        // At this point both layers are set and the forces were refused, so the refusal is there
        // to be read.
        status = fromUtf8(forcesRefusalText(*(*shown_)->refusal, language));
        warning = true;
    } else {
        const LateralForces& forces = *(*shown_)->forces;
        const ForceSheet sheet = buildForceSheet(forces, language);
        QStringList warnings;
        // One arg call fills both markers in a single pass, so a "%1" inside a warning text is not
        // replaced in turn.
        for (const ForceDirectionSheet* direction : {&sheet.x, &sheet.y})
            if (!direction->warning.empty())
                warnings << tr("Arah %1: %2")
                                .arg(fromUtf8(direction->direction), fromUtf8(direction->warning));
        warning = !warnings.isEmpty();
        // Warnings take the place of the summary of KDS and base shears, one line per direction;
        // the tables and drawings below are filled either way.
        status = warning ? warnings.join(QLatin1Char('\n'))
                         : tr("KDS %1, V arah X = %2 kN, arah Y = %3 kN.")
                               .arg(QChar::fromLatin1(forces.category),
                                    fromUtf8(formatFixed(forces.x.V, 0, 1)),
                                    fromUtf8(formatFixed(forces.y.V, 0, 1)));
        showTable(ForceResultX, sheet.x.levels.headings, sheet.x.levels.rows);
        showTable(ForceResultY, sheet.y.levels.headings, sheet.y.levels.rows);
        diagramX_->show(sheet.x.diagram);
        diagramY_->show(sheet.y.diagram);
        ForceValues->setPlainText(fromUtf8(joinLines(forceReportLines(forces, language), "\n")));
    }
    QFont font = ForceStatus->font();
    // Set on every pass, as the colour below is, so that a warning's look does not stay on the
    // next ordinary message.
    font.setBold(warning);
    ForceStatus->setFont(font);
    ForceStatus->setStyleSheet(warning ? QStringLiteral("color: #a00000;") : QString());
    ForceStatus->setText(status);
}

// Replaces the levels only; systems, periods, shears and the check box stay. The file is read and
// parsed in full before anything is assigned, so a failure shows a message, returns false and
// leaves the form as it was.
bool LateralForceSheet::loadBuilding(const QString& path) {
    std::string text;
    std::string error;
    if (!readDataFile(path.toStdString(), text, error)) {
        prompts_.message(this, fromUtf8(error));
        return false;
    }
    const BuildingRead read = readBuildingCsv(text);
    if (!read.ok()) {
        prompts_.message(this, QFileInfo(path).fileName() + QStringLiteral(": ") +
                                   fromUtf8(buildingErrorText(*read.error, windowLanguage())));
        return false;
    }
    // The name is set before changed(), because texts() includes it in what a listener of the
    // signal reads.
    buildingName_ = QFileInfo(path).fileName();
    lastPath_ = path;
    setRows(buildingTableRows(read.building));
    // setRows held the signals back, so the new building is announced once here.
    changed();
    return true;
}

void LateralForceSheet::btnForceOpenClick() {
    const QString path =
        prompts_.openFileName(this, tr("Buka bangunan"), {tr("Bangunan CSV (*.csv *.CSV)")});
    // An empty path means that no file was chosen. The result of loadBuilding can be ignored,
    // since it has already reported a failure.
    if (!path.isEmpty())
        loadBuilding(path);
}

// Writes the levels parsed from the table, without systems, periods or shears. A table with an
// error is refused with a message before the dialog opens.
void LateralForceSheet::btnForceSaveClick() {
    const BuildingRead read = readTable();
    if (!read.ok()) {
        prompts_.message(this, fromUtf8(buildingErrorText(*read.error, windowLanguage())));
        return;
    }
    SaveDialogRequest request;
    request.title = tr("Simpan bangunan");
    // The last file opened or saved is proposed again with its full path.
    request.proposedName = lastPath_.isEmpty() ? QStringLiteral("bangunan.csv") : lastPath_;
    request.filters = {tr("Bangunan CSV (*.csv *.CSV)")};
    request.selectedFilter = request.filters.constFirst();
    request.defaultSuffix = QStringLiteral("csv");
    const QString path = saveTextFileAs(this, prompts_, request, buildingCsvText(read.building));
    // Without a path, the remembered path and the building's name stay as they were.
    if (path.isEmpty())
        return;
    lastPath_ = path;
    buildingName_ = QFileInfo(path).fileName();
    // The building now has the file's name, which is part of texts(), so listeners are told
    // although no level changed.
    changed();
}

void LateralForceSheet::pasteCells(const QString& text) {
    // Groups the paste into one signal: a block of 20 rows by 3 columns would otherwise emit up to
    // 60.
    filling_ = true;
    pasteIntoTable(ForceLevels, text);
    filling_ = false;
    changed();
}

// Returning true ends the event here, so the table does not handle the same key as well.
bool LateralForceSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ForceLevels && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            pasteCells(QApplication::clipboard()->text());
            return true;
        }
        if (key->matches(QKeySequence::Delete)) {
            filling_ = true;
            // selectedItems lists only cells that have an item, so there is no null to guard
            // against. The items are kept and just lose their text.
            for (QTableWidgetItem* item : ForceLevels->selectedItems())
                item->setText(QString());
            filling_ = false;
            changed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kev
