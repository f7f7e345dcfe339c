/*
 * Keeps a typed table of soil layers and its site classification in step. Typing, pasting, loading
 * a file and restoring a job all end in updateClassification, which reads the whole table back as
 * text, stores a class or none in classified_, shows the outcome and emits logChanged. While
 * filling_ is set, changed cells do not start that work, so a filler clears the flag and
 * classifies at its end. The log's name is copied into each classification, so it has to be set
 * before one is made.
 */
#include "app/SoilSheet.h"

#include "app/Prompts.h"
#include "app/SaveDialogs.h"
#include "app/TablePaste.h"
#include "data/DataFiles.h"
#include "render/Utf8Text.h"
#include "results/Report.h"
#include "results/SoilReport.h"
#include "seismic/SoilLog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kev {

namespace {

// The sheet's texts, in the window's language.
constexpr const char* kHeadings[] = {QT_TRANSLATE_NOOP("kev::SoilSheet", "Dasar (m)"),
                                     QT_TRANSLATE_NOOP("kev::SoilSheet", "vs (m/s)"),
                                     QT_TRANSLATE_NOOP("kev::SoilSheet", "N"),
                                     QT_TRANSLATE_NOOP("kev::SoilSheet", "su (kPa)"),
                                     QT_TRANSLATE_NOOP("kev::SoilSheet", "PI (%)"),
                                     QT_TRANSLATE_NOOP("kev::SoilSheet", "w (%)"),
                                     QT_TRANSLATE_NOOP("kev::SoilSheet", "Tanah"),
                                     QT_TRANSLATE_NOOP("kev::SoilSheet", "Khusus")};
// These are only marked for translation here; tr() looks them up at each use, so a dialog opens in
// the language of that moment.
constexpr const char* kOpenTitle = QT_TRANSLATE_NOOP("kev::SoilSheet", "Buka log tanah");
constexpr const char* kSaveTitle = QT_TRANSLATE_NOOP("kev::SoilSheet", "Simpan log tanah");
constexpr const char* kLogFilter =
    QT_TRANSLATE_NOOP("kev::SoilSheet", "Log tanah CSV (*.csv *.CSV)");
// The log's name before it has a file; a name of the log, kept as it is in a job.
constexpr const char* kTableName = "tabel lapisan";
constexpr int kEmptyRows = 12;

} // namespace

// The controls are set up before their signals are connected, so building them classifies nothing.
// The one call at the end gives the empty table its first outcome and sets the state of
// btnSoilUse.
SoilSheet::SoilSheet(Prompts& prompts, QWidget* parent) : QWidget(parent), prompts_(prompts) {
    auto* intro = new QLabel(this);
    intro->setObjectName(QStringLiteral("SoilIntro"));
    intro->setWordWrap(true);
    texts_.text(
        intro,
        QT_TR_NOOP("Lapisan tanah dari atas ke bawah: kedalaman dasar lapisan (m), vs (m/s), "
                   "N-SPT, su (kPa), PI (%), w (%), jenis tanah (lempung / pasir) dan tanah "
                   "khusus (liquefiable, sensitive, collapsible, peat). Ketik, tempel dari "
                   "spreadsheet (Ctrl+V) atau buka file CSV."));

    SoilTable = new QTableWidget(kEmptyRows, static_cast<int>(std::size(kHeadings)), this);
    SoilTable->setObjectName(QStringLiteral("SoilTable"));
    // One entry sets all the headings, since the minimum width depends on the widest of them; the
    // text handed in is therefore ignored.
    texts_.add(
        [this](const QString&) {
            QStringList headings;
            int widest = 0;
            for (const char* heading : kHeadings) {
                headings << tr(heading);
                widest =
                    std::max(widest, SoilTable->horizontalHeader()->fontMetrics().horizontalAdvance(
                                         headings.constLast()));
            }
            SoilTable->setHorizontalHeaderLabels(headings);
            // No heading is cut: where the sheet is too narrow for them all, the table scrolls.
            constexpr int kHeadingMargin = 16;
            // With a widest heading of 64 pixels, no column gets narrower than 80.
            SoilTable->horizontalHeader()->setMinimumSectionSize(widest + kHeadingMargin);
        },
        kHeadings[0]);
    SoilTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    SoilTable->installEventFilter(this);

    CBSoilExtend = new QCheckBox(this);
    texts_.text(CBSoilExtend, QT_TR_NOOP("Lapisan &terakhir menerus sampai 30 m"));
    CBSoilExtend->setObjectName(QStringLiteral("CBSoilExtend"));
    btnSoilOpen = new QPushButton(this);
    texts_.text(btnSoilOpen, QT_TR_NOOP("B&uka log\u2026"));
    btnSoilOpen->setObjectName(QStringLiteral("btnSoilOpen"));
    btnSoilSave = new QPushButton(this);
    texts_.text(btnSoilSave, QT_TR_NOOP("Simpan l&og\u2026"));
    btnSoilSave->setObjectName(QStringLiteral("btnSoilSave"));
    btnSoilUse = new QPushButton(this);
    texts_.text(btnSoilUse, QT_TR_NOOP("&Gunakan kelas ini"));
    btnSoilUse->setObjectName(QStringLiteral("btnSoilUse"));
    btnSoilUse->setEnabled(false);

    SoilResult = new QPlainTextEdit(this);
    SoilResult->setObjectName(QStringLiteral("SoilResult"));
    SoilResult->setReadOnly(true);
    SoilResult->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    SoilResult->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSoilOpen);
    buttons->addWidget(btnSoilSave);
    buttons->addWidget(CBSoilExtend);
    buttons->addStretch(1);
    buttons->addWidget(btnSoilUse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(SoilTable, 3);
    layout->addLayout(buttons);
    layout->addWidget(SoilResult, 2);

    connect(SoilTable, &QTableWidget::cellChanged, this, [this](int row, int) {
        // Typing in the last row gives the table a new empty one below it.
        if (row == SoilTable->rowCount() - 1)
            SoilTable->insertRow(SoilTable->rowCount());
        // The table grows during a fill too: with 12 rows, text put into row index 11 adds a
        // thirteenth. Only the classification waits for the filler's own call.
        if (!filling_)
            updateClassification();
    });
    connect(CBSoilExtend, &QCheckBox::toggled, this, [this] { updateClassification(); });
    connect(btnSoilOpen, &QPushButton::clicked, this, [this] { btnSoilOpenClick(); });
    connect(btnSoilSave, &QPushButton::clicked, this, [this] { btnSoilSaveClick(); });
    connect(btnSoilUse, &QPushButton::clicked, this, [this] { btnSoilUseClick(); });
    logName_ = QString::fromLatin1(kTableName);
    updateClassification();
}

// Replaces the whole table, then classifies it once instead of once per cell. The name to be shown
// must already be in logName_.
void SoilSheet::setRows(const std::vector<std::vector<std::string>>& rows) {
    filling_ = true;
    // Cells that the new rows do not cover would otherwise keep the text of the old log.
    SoilTable->clearContents();
    // At least one empty row is left below the layers for typing on: 3 rows give max(12, 4) = 12,
    // and 15 rows give 16.
    SoilTable->setRowCount(std::max(kEmptyRows, static_cast<int>(rows.size()) + 1));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            SoilTable->setItem(static_cast<int>(r), static_cast<int>(c),
                               new QTableWidgetItem(fromUtf8(rows[r][c])));
    filling_ = false;
    updateClassification();
}

// Hands over every row of the table, the empty ones at its end included; telling layers from empty
// rows is left to readSoilTable.
SoilLogRead SoilSheet::readTable() const {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < SoilTable->rowCount(); ++r) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < SoilTable->columnCount(); ++c) {
            // A cell that was never filled has no item, which counts as empty text.
            const QTableWidgetItem* item = SoilTable->item(r, c);
            row.push_back(item ? toUtf8(item->text()) : std::string());
        }
    }
    return readSoilTable(rows);
}

void SoilSheet::updateClassification() {
    // Cleared first, so that a table that cannot be read or classified leaves no earlier class to
    // be used.
    classified_.reset();
    const SoilLogRead log = readTable();
    std::string shown;
    if (!log.ok()) {
        shown = log.error;
    } else {
        SoilClassification classification = classifySoilLog(log.layers, CBSoilExtend->isChecked());
        if (!classification.ok()) {
            shown = classification.refusal;
        } else {
            // The classification is moved from here, so the lines below must take it from
            // classified_ and not from the local variable.
            classified_ = SoilClassSource{toUtf8(logName_), std::move(classification)};
            shown = joinLines(
                soilClassificationLines(classified_->classification, classified_->logName), "\n");
        }
    }
    // A classification is a table, kept unwrapped; a message wraps to the sheet's width.
    SoilResult->setLineWrapMode(classified_ ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    SoilResult->setPlainText(fromUtf8(shown));
    btnSoilUse->setEnabled(classified_.has_value());
    // Emitted after a failure as well, and last, so that a listener calling classified() gets the
    // new state, including that there is no class any more.
    emit logChanged();
}

// The button is disabled without a class, but this handler is public and can be called directly,
// so it checks again.
void SoilSheet::btnSoilUseClick() {
    if (classified_)
        emit classChosen(classified_->classification.Kelas);
}

// The file is read and parsed in full before anything is changed, so a file that fails leaves the
// table, the log's name and the last path as they were.
bool SoilSheet::loadLog(const QString& path) {
    std::string text;
    std::string error;
    if (!readDataFile(path.toStdString(), text, error)) {
        prompts_.message(this, fromUtf8(error));
        return false;
    }
    const SoilLogRead log = readSoilLog(text);
    if (!log.ok()) {
        prompts_.message(this,
                         QFileInfo(path).fileName() + QStringLiteral(": ") + fromUtf8(log.error));
        return false;
    }
    // Set before setRows, whose classification takes the name along.
    logName_ = QFileInfo(path).fileName();
    lastLogPath_ = path;
    setRows(soilTableRows(log.layers));
    return true;
}

void SoilSheet::btnSoilOpenClick() {
    const QString path = prompts_.openFileName(this, tr(kOpenTitle), {tr(kLogFilter)});
    if (!path.isEmpty())
        loadLog(path);
}

// A table that is no log is refused before the dialog opens. The file is written from the layers
// as parsed, not from the cells' raw texts.
void SoilSheet::btnSoilSaveClick() {
    const SoilLogRead log = readTable();
    if (!log.ok()) {
        prompts_.message(this, fromUtf8(log.error));
        return;
    }
    SaveDialogRequest request;
    request.title = tr(kSaveTitle);
    // The file last opened or saved is proposed again; before there is one, a default name in the
    // documents folder.
    request.proposedName = lastLogPath_.isEmpty()
                               ? QDir(documentsFolder()).filePath(QStringLiteral("log-tanah.csv"))
                               : lastLogPath_;
    request.folder = QFileInfo(request.proposedName).absolutePath();
    request.filters = {tr(kLogFilter)};
    request.selectedFilter = request.filters.constFirst();
    request.defaultSuffix = QStringLiteral("csv");
    const QString path = saveTextFileAs(this, prompts_, request, soilLogText(log.layers));
    // Without a path the log keeps its name and its last path.
    if (path.isEmpty())
        return;
    lastLogPath_ = path;
    logName_ = QFileInfo(path).fileName();
    // The layers are unchanged, but the classification carries the log's name and has to be made
    // again with the new one.
    updateClassification();
}

void SoilSheet::pasteCells(const QString& text) {
    filling_ = true;
    pasteIntoTable(SoilTable, text);
    filling_ = false;
    updateClassification();
}

void SoilSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        texts_.retranslate();
    QWidget::changeEvent(event);
}

// While a cell is being edited, its editor has the focus and gets the keys first, so pasting and
// deleting inside the text work as usual. This filter handles the keys that reach the table
// itself.
bool SoilSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SoilTable && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            pasteCells(QApplication::clipboard()->text());
            // True ends the event here, so the table does not handle the same key as well.
            return true;
        }
        if (key->matches(QKeySequence::Delete)) {
            // Only cells that have an item are listed; the others are empty already. The items
            // stay and just lose their text.
            for (QTableWidgetItem* item : SoilTable->selectedItems())
                item->setText(QString());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kev

namespace kev {

// Reads the table afresh instead of relying on classified_, so a log that can be read but is
// refused a class still gives its text.
std::string SoilSheet::logText() const {
    const SoilLogRead log = readTable();
    return log.ok() ? soilLogText(log.layers) : std::string();
}

std::string SoilSheet::logName() const {
    return toUtf8(logName_);
}

bool SoilSheet::extendLastLayer() const {
    return CBSoilExtend->isChecked();
}

void SoilSheet::showLog(const std::string& name, const std::vector<SoilLayer>& layers,
                        bool extendLastLayer) {
    // The name goes in before setRows classifies the layers under it.
    logName_ = fromUtf8(name);
    filling_ = true;
    CBSoilExtend->setChecked(extendLastLayer);
    filling_ = false;
    setRows(soilTableRows(layers));
}

} // namespace kev
