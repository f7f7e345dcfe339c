/*
 * Scales or matches a suite of earthquake records to the MCER curve of one site class and shows
 * the outcome. setRun supplies the target; openSuite, addRecord or showMotions supply the records.
 * startRun hands copies of both to a worker thread, which posts its progress and outcome back to
 * the sheet's thread, where finishRun takes the outcome over. The chart and the histories are
 * drawn from result_, which is emptied before a new run and when the records or the target change.
 * Factors kept from a job stand in for it until the next run.
 */
#include "app/GroundMotionSheet.h"

#include "app/WindowLanguage.h"

#include "app/Prompts.h"
#include "data/DataFiles.h"
#include "data/Format.h"
#include "render/MotionsCharts.h"
#include "render/QtCanvas.h"
#include "render/Utf8Text.h"
#include "results/MatchHistoryChart.h"
#include "results/Words.h"

#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kev {

namespace {

constexpr int kColumns = 6;
// The table's headings, in the sheet's translation context.
constexpr const char* kHeadings[kColumns] = {
    QT_TRANSLATE_NOOP("kev::GroundMotionSheet", "id"),
    QT_TRANSLATE_NOOP("kev::GroundMotionSheet", "berkas"),
    QT_TRANSLATE_NOOP("kev::GroundMotionSheet", "dt (detik)"),
    QT_TRANSLATE_NOOP("kev::GroundMotionSheet", "durasi (detik)"),
    QT_TRANSLATE_NOOP("kev::GroundMotionSheet", "PGA terskala (g)"),
    QT_TRANSLATE_NOOP("kev::GroundMotionSheet", "faktor")};

// A record's file as the suite gives it: its name, relative to where the suite would be kept.
SuiteEntry addedEntry(const QString& first, const QString& second) {
    SuiteEntry entry;
    // The id is the first file's name without its last extension: "/data/A.B.AT2" gives "A.B".
    // Table rows find a kept factor by this id.
    entry.id = toUtf8(QFileInfo(first).completeBaseName());
    // An empty second path leaves an entry of one component. Files and sources stay in step, one
    // of each for each component.
    for (const QString& path : {first, second}) {
        if (path.isEmpty())
            continue;
        entry.files.push_back(toUtf8(path));
        entry.sources.push_back(RecordSource{std::filesystem::path(toUtf8(path)), RecordFormat::At2,
                                             AccelerationUnit::G, 0.0});
    }
    return entry;
}

// The three histories of a component stacked, each scaled to its own peak, with its name and
// peak beside it.
QImage historyPicture(QSize size, const MotionHistory& history, const QStringList& names,
                      const QString& peakText) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QtCanvas::font(8, false));
    const std::vector<double>* series[3] = {&history.acceleration, &history.velocity,
                                            &history.displacement};
    const int left = 8;
    const int right = size.width() - 8;
    const int band = size.height() / 3;
    for (int k = 0; k < 3; ++k) {
        const std::vector<double>& values = *series[k];
        const int top = k * band;
        // The zero line sits 6 pixels below the middle of the band and the trace stays 10 short of
        // half of it, which leaves room for the caption. At a height of 150 a band is 50, so the
        // first zero line is at 31 and a peak reaches 15 from it, to 16 or 46.
        const int middle = top + band / 2 + 6;
        const double half = band / 2.0 - 10.0;
        double peak = 0.0;
        for (const double v : values)
            peak = std::max(peak, std::abs(v));
        painter.setPen(QColor(192, 192, 192));
        painter.drawLine(left, middle, right, middle);
        painter.setPen(Qt::black);
        painter.drawText(
            left, top + 12,
            peakText.arg(names.value(k), QString::fromStdString(formatFixed(peak, 1, 4))));
        // A single value would make the step below divide by zero, and a history of zeros would
        // divide by its peak of 0. Such a band keeps its caption and zero line only.
        if (values.size() < 2 || !(peak > 0.0))
            continue;
        QPainterPath path;
        // The samples span the full width whatever their number: 320 pixels less the two margins
        // of 8 leave 304, so 305 values lie 1 pixel apart.
        const double step = static_cast<double>(right - left) / (values.size() - 1);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const QPointF point(left + step * i, middle - values[i] / peak * half);
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        painter.setPen(QPen(QColor(0, 90, 200), 1));
        painter.drawPath(path);
    }
    return image;
}

} // namespace

GroundMotionSheet::GroundMotionSheet(Prompts& prompts, QWidget* parent)
    : QWidget(parent), prompts_(prompts) {
    createControls();
    layOutControls();
    connect(btnMotionOpen, &QPushButton::clicked, this, &GroundMotionSheet::btnMotionOpenClick);
    connect(btnMotionAdd, &QPushButton::clicked, this, &GroundMotionSheet::btnMotionAddClick);
    connect(btnMotionRun, &QPushButton::clicked, this, &GroundMotionSheet::btnMotionRunClick);
    connect(btnMotionMatch, &QPushButton::clicked, this, &GroundMotionSheet::btnMotionMatchClick);
    connect(btnMotionCancel, &QPushButton::clicked, this, &GroundMotionSheet::btnMotionCancelClick);
    connect(MotionTable, &QTableWidget::itemSelectionChanged, this,
            &GroundMotionSheet::showSelectedHistory);
    // textEdited is sent for typing and not for setText, so filling the boxes from a job in
    // showMotions does not itself report a change.
    for (QLineEdit* box : {EdMotionPeriod, EdMotionRange})
        connect(box, &QLineEdit::textEdited, this, &GroundMotionSheet::changed);
    // The pictures are drawn at the size of their labels, again whenever it changes.
    MotionChart->installEventFilter(this);
    MotionHistoryView->installEventFilter(this);
}

// The controls' texts go through texts_ rather than straight to setText, so that changeEvent can
// set them again in a new language.
void GroundMotionSheet::createControls() {
    intro_ = new QLabel(this);
    texts_.text(
        intro_,
        QT_TR_NOOP(
            "Rekaman gempa diskalakan ke spektrum MCER kelas situs yang dihitung (ASCE 7-16 "
            "16.2.3, "
            "diadopsi SNI 1726:2019 pasal 11). Buka suite CSV (id, file1, file2, units, dt, "
            "scale_min, scale_max) atau tambah rekaman AT2, isi periode bangunan T atau rentang "
            "periode A,B, lalu Hitung. Cocokkan menyesuaikan setiap rekaman sampai spektrumnya "
            "mengikuti target (Al Atik dan Abrahamson 2010; ASCE 7-16 16.2.3.3)."));
    intro_->setWordWrap(true);

    btnMotionOpen = new QPushButton(this);
    texts_.text(btnMotionOpen, QT_TR_NOOP("Buka suite..."));
    btnMotionOpen->setObjectName(QStringLiteral("btnMotionOpen"));
    btnMotionAdd = new QPushButton(this);
    texts_.text(btnMotionAdd, QT_TR_NOOP("Tambah rekaman..."));
    btnMotionAdd->setObjectName(QStringLiteral("btnMotionAdd"));
    // This box only displays suitePath_, or a note that records were added. motionTexts takes the
    // path from the field, not from here.
    EdMotionSuite = new QLineEdit(this);
    EdMotionSuite->setObjectName(QStringLiteral("EdMotionSuite"));
    EdMotionSuite->setReadOnly(true);
    EdMotionPeriod = new QLineEdit(this);
    EdMotionPeriod->setObjectName(QStringLiteral("EdMotionPeriod"));
    texts_.add([this](const QString& text) { EdMotionPeriod->setPlaceholderText(text); },
               QT_TR_NOOP("T atau TX,TY"));
    EdMotionRange = new QLineEdit(this);
    EdMotionRange->setObjectName(QStringLiteral("EdMotionRange"));
    texts_.add([this](const QString& text) { EdMotionRange->setPlaceholderText(text); },
               QT_TR_NOOP("A,B"));
    btnMotionRun = new QPushButton(this);
    texts_.text(btnMotionRun, QT_TR_NOOP("Hitung"));
    btnMotionRun->setObjectName(QStringLiteral("btnMotionRun"));
    btnMotionMatch = new QPushButton(this);
    texts_.text(btnMotionMatch, QT_TR_NOOP("Cocokkan"));
    btnMotionMatch->setObjectName(QStringLiteral("btnMotionMatch"));
    texts_.toolTip(btnMotionMatch,
                   QT_TR_NOOP("Cocokkan setiap rekaman ke target MCER dalam ±10 % pada rentang "
                              "periode"));
    btnMotionCancel = new QPushButton(this);
    texts_.text(btnMotionCancel, QT_TR_NOOP("Batal"));
    btnMotionCancel->setObjectName(QStringLiteral("btnMotionCancel"));
    btnMotionCancel->setEnabled(false);
    MotionProgress = new QProgressBar(this);
    MotionProgress->setObjectName(QStringLiteral("MotionProgress"));
    MotionProgress->setValue(0);
    MotionStatus = new QLabel(this);
    MotionStatus->setObjectName(QStringLiteral("MotionStatus"));
    MotionStatus->setWordWrap(true);
    MotionStatus->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    MotionTable = new QTableWidget(0, kColumns, this);
    MotionTable->setObjectName(QStringLiteral("MotionTable"));
    // One registration serves all six headings: the function ignores the text it is handed, which
    // is only the first heading, and translates the whole row itself.
    texts_.add(
        [this](const QString&) {
            QStringList headings;
            for (const char* heading : kHeadings)
                headings << tr(heading);
            MotionTable->setHorizontalHeaderLabels(headings);
        },
        kHeadings[0]);
    MotionTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    MotionTable->horizontalHeader()->setStretchLastSection(true);
    MotionTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    MotionTable->setSelectionMode(QAbstractItemView::SingleSelection);
    MotionTable->setEditTriggers(QAbstractItemView::NoEditTriggers);

    MotionChart = new QLabel(this);
    MotionChart->setObjectName(QStringLiteral("MotionChart"));
    MotionChart->setMinimumSize(320, 200);
    MotionChart->setAlignment(Qt::AlignCenter);
    // With an Ignored policy the picture's own size does not steer the layout. Otherwise a picture
    // drawn to fit the label would feed back into the label's size hint, and from there into the
    // next picture.
    MotionChart->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    MotionHistoryView = new QLabel(this);
    MotionHistoryView->setObjectName(QStringLiteral("MotionHistoryView"));
    MotionHistoryView->setMinimumSize(320, 120);
    MotionHistoryView->setAlignment(Qt::AlignCenter);
    MotionHistoryView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

// The files and the periods above, the run's buttons and progress; then the table, what the
// run found and the histories beside the chart. The sheet scrolls where the window leaves it
// less room than its controls need.
void GroundMotionSheet::layOutControls() {
    auto* files = new QHBoxLayout;
    files->addWidget(btnMotionOpen);
    files->addWidget(btnMotionAdd);
    files->addWidget(EdMotionSuite, 1);
    auto* periods = new QFormLayout;
    auto* periodLabel = new QLabel(this);
    texts_.text(periodLabel, QT_TR_NOOP("Periode bangunan T (detik)"));
    auto* rangeLabel = new QLabel(this);
    texts_.text(rangeLabel, QT_TR_NOOP("atau rentang periode A,B (detik)"));
    periods->addRow(periodLabel, EdMotionPeriod);
    periods->addRow(rangeLabel, EdMotionRange);
    auto* run = new QHBoxLayout;
    run->addWidget(btnMotionRun);
    run->addWidget(btnMotionMatch);
    run->addWidget(btnMotionCancel);
    run->addWidget(MotionProgress, 1);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(MotionTable, 1);
    leftLayout->addWidget(MotionStatus);
    leftLayout->addWidget(MotionHistoryView, 1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(MotionChart);
    split->setStretchFactor(1, 1);
    split->setSizes({460, 540});

    // Made without a parent because setWidget below gives it to the scroll area. The widgets in
    // its layout become its children.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(intro_);
    layout->addLayout(files);
    layout->addLayout(periods);
    layout->addLayout(run);
    layout->addWidget(split, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

GroundMotionSheet::~GroundMotionSheet() {
    // The worker's last step posts to this sheet, so the thread has to end before the sheet goes.
    // The flag makes the next progress call return false, which asks the run to stop, and wait()
    // blocks until the thread has ended. A finishRun still queued by then is dropped with the
    // QObject.
    if (worker_) {
        cancel_->store(true);
        worker_->wait();
    }
}

void GroundMotionSheet::setRun(const RunResult& run) {
    // The target needs exactly one class: a run of three classes clears it just as a failed run
    // does.
    if (!run.ok() || run.classes.size() != 1) {
        clearRun();
        return;
    }
    const ClassResult& result = run.classes.front();
    // Results shown belong to the target they were scaled to: another MCER curve clears them.
    const bool sameTarget = values_ && Kelas_ == result.Kelas && TL_ == result.hazard.TL &&
                            values_->Sms == result.spectrum.values.Sms &&
                            values_->Sm1 == result.spectrum.values.Sm1;
    // The comparison above has to come before these assignments, which overwrite the values it
    // reads.
    values_ = result.spectrum.values;
    Kelas_ = result.Kelas;
    TL_ = result.hazard.TL;
    Tmax_ = run.Tmax;
    if (!sameTarget)
        clearResult();
}

void GroundMotionSheet::clearRun() {
    values_.reset();
    clearResult();
}

void GroundMotionSheet::clearResult() {
    // Without a result there is nothing to withdraw, and factors kept from a job stay shown.
    if (!result_)
        return;
    // result_ goes first: the drawing functions below read it and blank their pictures when it is
    // empty.
    result_.reset();
    showSuiteRows();
    drawChart();
    showSelectedHistory();
    say(tr("Target berubah: tekan Hitung untuk menskalakan lagi."));
}

void GroundMotionSheet::say(const QString& text) {
    MotionStatus->setText(text);
    // Every line of what the run found stays in view: the label takes the height its text
    // wraps to at the sheet's width.
    MotionStatus->setMinimumHeight(
        MotionStatus->heightForWidth(std::max(MotionTable->width(), 200)));
}

void GroundMotionSheet::btnMotionOpenClick() {
    const QString path = prompts_.openFileName(this, tr("Buka suite rekaman gempa"),
                                               {tr("Suite CSV (*.csv *.CSV)")});
    if (!path.isEmpty())
        openSuite(path);
}

void GroundMotionSheet::btnMotionAddClick() {
    const QStringList filter = {tr("Rekaman PEER AT2 (*.AT2 *.at2)")};
    const QString first = prompts_.openFileName(this, tr("Komponen pertama"), filter);
    if (first.isEmpty())
        return;
    const QString second =
        prompts_.openFileName(this, tr("Komponen kedua (batal: satu komponen)"), filter);
    addRecord(first, second);
}

// Nothing of the sheet is touched until the file has been read and parsed, so a failed opening
// leaves the earlier suite and its results in place.
bool GroundMotionSheet::openSuite(const QString& path) {
    std::string text;
    std::string error;
    const std::filesystem::path file(toUtf8(path));
    if (!readDataFile(file, text, error)) {
        prompts_.message(this, fromUtf8(error));
        return false;
    }
    SuiteRead read = readSuiteCsv(text, file.parent_path());
    if (!read.ok()) {
        prompts_.message(this, path + QStringLiteral(": ") + fromUtf8(suiteErrorText(*read.error)));
        return false;
    }
    suite_ = std::move(read.suite);
    suitePath_ = path;
    EdMotionSuite->setText(path);
    // Factors are looked up by id, so old ones would appear beside records of the new suite that
    // happen to share an id.
    keptFactors_.clear();
    result_.reset();
    showSuiteRows();
    drawChart();
    emit changed();
    return true;
}

void GroundMotionSheet::addRecord(const QString& first, const QString& second) {
    suite_.entries.push_back(addedEntry(first, second));
    // Without a path the whole suite counts as added by hand: after one record is added to an
    // opened suite of 7, motionTexts hands all 8 entries to suiteRecordTexts instead of naming the
    // file.
    suitePath_.clear();
    EdMotionSuite->setText(tr("(rekaman ditambahkan, suite belum disimpan)"));
    result_.reset();
    showSuiteRows();
    drawChart();
    emit changed();
}

MotionTexts GroundMotionSheet::motionTexts() const {
    // Starting from keptTexts_ carries along what has no box here, such as match. The four fields
    // set below are replaced from the sheet.
    MotionTexts texts = keptTexts_;
    texts.suite = toUtf8(suitePath_);
    texts.period = toUtf8(EdMotionPeriod->text());
    texts.range = toUtf8(EdMotionRange->text());
    // A suite with no file (records added one by one) is kept row by row.
    texts.records =
        suitePath_.isEmpty() ? suiteRecordTexts(suite_) : std::vector<MotionRecordTexts>{};
    return texts;
}

std::vector<MotionFactor> GroundMotionSheet::factors() const {
    return result_ ? motionFactors(*result_) : keptFactors_;
}

std::optional<MotionTexts> GroundMotionSheet::jobMotions() const {
    // A named file that could not be opened has no entries but still counts as something to keep.
    if (suitePath_.isEmpty() && suite_.entries.empty())
        return std::nullopt;
    MotionTexts texts = motionTexts();
    if (readMotionTexts(texts).refusal)
        return std::nullopt;
    return texts;
}

void GroundMotionSheet::showMotions(const std::optional<MotionTexts>& texts,
                                    const std::vector<MotionFactor>& factors) {
    keptTexts_ = texts.value_or(MotionTexts{});
    EdMotionPeriod->setText(fromUtf8(keptTexts_.period));
    EdMotionRange->setText(fromUtf8(keptTexts_.range));
    suite_ = Suite{};
    suitePath_.clear();
    EdMotionSuite->clear();
    result_.reset();
    // A failed openSuite leaves suitePath_ empty, as cleared above. The name is then put back so
    // that motionTexts still carries it.
    if (!keptTexts_.suite.empty() && !openSuite(fromUtf8(keptTexts_.suite))) {
        suitePath_ = fromUtf8(keptTexts_.suite);
        EdMotionSuite->setText(suitePath_);
    }
    if (keptTexts_.suite.empty() && !keptTexts_.records.empty()) {
        SuiteRead read = suiteOfRecordTexts(keptTexts_.records);
        if (read.ok())
            suite_ = std::move(read.suite);
        else
            say(fromUtf8(suiteErrorText(*read.error)));
        EdMotionSuite->setText(tr("(rekaman ditambahkan, suite belum disimpan)"));
    }
    // Has to follow openSuite, which clears the kept factors. The rows are then filled once more
    // to show them.
    keptFactors_ = factors;
    showSuiteRows();
    drawChart();
    showSelectedHistory();
}

void GroundMotionSheet::btnMotionRunClick() {
    startRun();
}

void GroundMotionSheet::btnMotionMatchClick() {
    startRun(true);
}

// Runs on the sheet's thread up to start(). A refusal at one of the checks leaves the shown result
// as it was, since it is emptied only once the request has been read.
bool GroundMotionSheet::startRun(bool match) {
    if (worker_)
        return false;
    if (suite_.entries.empty()) {
        say(tr("Buka suite atau tambah rekaman dulu."));
        return false;
    }
    if (!values_) {
        say(tr("Hitung dulu spektrum satu kelas situs: targetnya spektrum MCER kelas itu."));
        return false;
    }
    // The job keeps the kind of the last run: scaled, or matched by "Cocokkan".
    keptTexts_.match = match;
    // Taken after match is set, because motionTexts copies it from keptTexts_ into the texts the
    // request is read from.
    MotionTexts texts = motionTexts();
    const MotionRead read = readMotionTexts(texts);
    if (read.refusal) {
        say(fromUtf8(refusalText(*read.refusal, windowLanguage())));
        return false;
    }
    const ClassSpectrum target = motionTarget(*values_, TL_, Tmax_, read.request);
    // What was shown belongs to the texts before: a run cancelled leaves nothing of it.
    result_.reset();
    keptFactors_.clear();
    showSuiteRows();
    drawChart();
    showSelectedHistory();
    say(match ? tr("Mencocokkan...") : tr("Menghitung..."));
    setRunning(true);
    // A fresh flag for each run, shared by the cancel button, the destructor and the worker. It is
    // atomic because they touch it from different threads.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> cancel = cancel_;
    QPointer<GroundMotionSheet> self(this);
    // Called on the worker thread, where widgets must not be touched, so the new values are queued
    // for the sheet's thread. The returned value tells the run whether to go on: false once the
    // flag is set.
    const Progress progress{[self, cancel](int done, int total) {
        QMetaObject::invokeMethod(
            self,
            [self, done, total] {
                if (self) {
                    self->MotionProgress->setMaximum(total);
                    self->MotionProgress->setValue(done);
                }
            },
            Qt::QueuedConnection);
        return !cancel->load();
    }};
    // Request, suite, target and class are captured by value, so a later setRun or an edited
    // period does not reach the running calculation. The lambda is mutable so that its copy of the
    // suite can be moved into the run.
    worker_ = QThread::create([this, request = read.request, suite = suite_, target, progress,
                               Kelas = Kelas_]() mutable {
        MotionsRun motions =
            runMotionsOnSuite(request, std::move(suite), Kelas, target.curve.points(), progress);
        QMetaObject::invokeMethod(
            this, [this, motions = std::move(motions)]() mutable { finishRun(std::move(motions)); },
            Qt::QueuedConnection);
    });
    worker_->start();
    return true;
}

void GroundMotionSheet::btnMotionCancelClick() {
    // Only sets the flag, which the worker sees at its next progress call. The buttons change back
    // when finishRun arrives. After a run has ended, setting its flag has no effect, as the next
    // run makes a new one.
    if (cancel_)
        cancel_->store(true);
}

void GroundMotionSheet::finishRun(MotionsRun motions) {
    // The outcome is posted from within the thread, which may still be returning. It has to end
    // before its object is deleted.
    worker_->wait();
    delete worker_;
    // Cleared before the signals below, so that running() is false for their receivers and they
    // can start another run.
    worker_ = nullptr;
    setRunning(false);
    if (motions.cancelled) {
        say(tr("Dibatalkan."));
    } else if (!motions.ok()) {
        say(fromUtf8(motions.failure));
    } else {
        result_ = std::move(motions);
        keptFactors_.clear();
        // The summary is said first: a history that fails while the result is being shown puts its
        // own message in the same label, and the summary would otherwise overwrite it.
        saySummary();
        showResult();
        emit changed();
    }
    emit runFinished();
}

// What the run found, in the window's language: the summary's lines up to the rules, which are the
// report's.
void GroundMotionSheet::saySummary() {
    const Language language = windowLanguage();
    QString text;
    for (const std::string& line : motionSummaryLines(*result_, language, true)) {
        // The line is found by its text, so the summary and the words have to be in the same
        // language, hence the one value used for both calls.
        if (line == motionWords(language).clauses)
            break;
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + fromUtf8(line);
    }
    say(text);
}

// Opening and adding are locked as well, because showSelectedHistory matches table rows to the
// result by position and needs suite_ to hold the records that were run.
void GroundMotionSheet::setRunning(bool running) {
    btnMotionRun->setEnabled(!running);
    btnMotionMatch->setEnabled(!running);
    btnMotionOpen->setEnabled(!running);
    btnMotionAdd->setEnabled(!running);
    btnMotionCancel->setEnabled(running);
    if (running)
        MotionProgress->setValue(0);
}

void GroundMotionSheet::showSuiteRows() {
    MotionTable->setRowCount(static_cast<int>(suite_.entries.size()));
    for (int r = 0; r < MotionTable->rowCount(); ++r) {
        const SuiteEntry& entry = suite_.entries[static_cast<std::size_t>(r)];
        QString files;
        for (const std::string& file : entry.files)
            files += (files.isEmpty() ? QString() : QStringLiteral(" + ")) + fromUtf8(file);
        QString factor;
        // The search goes on after a match, so the last factor with an id counts, and entries
        // sharing an id show the same one.
        for (const MotionFactor& kept : keptFactors_)
            if (kept.id == entry.id)
                factor = QString::fromStdString(formatFixed(kept.factor, 1, 4));
        const QString texts[kColumns] = {fromUtf8(entry.id), files, {}, {}, {}, factor};
        for (int c = 0; c < kColumns; ++c)
            MotionTable->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
}

void GroundMotionSheet::showResult() {
    const std::vector<MotionTableRow> rows = motionTableRows(*result_);
    MotionTable->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < MotionTable->rowCount(); ++r) {
        const MotionTableRow& row = rows[static_cast<std::size_t>(r)];
        const std::string* texts[kColumns] = {&row.id,       &row.files, &row.dt,
                                              &row.duration, &row.pga,   &row.factor};
        for (int c = 0; c < kColumns; ++c)
            MotionTable->setItem(r, c, new QTableWidgetItem(fromUtf8(*texts[c])));
    }
    drawChart();
    if (MotionTable->rowCount() > 0)
        MotionTable->selectRow(0);
}

void GroundMotionSheet::drawChart() {
    if (!result_) {
        chart_ = QImage();
        MotionChart->setPixmap(QPixmap());
        return;
    }
    // The floor of 320 x 200 gives a usable picture even before the label has been laid out: 250 x
    // 400 becomes 320 x 400.
    const QSize size = MotionChart->size().expandedTo(QSize(320, 200));
    chart_ = motionsChartBitmap(size, *result_, windowLanguage());
    MotionChart->setPixmap(QPixmap::fromImage(chart_));
}

void GroundMotionSheet::showSelectedHistory() {
    // currentRow() is -1 when no row is current. Otherwise the row has to exist in both the suite
    // and the scaled records, since it indexes them by position.
    const int row = MotionTable->currentRow();
    if (!result_ || row < 0 || static_cast<std::size_t>(row) >= suite_.entries.size() ||
        static_cast<std::size_t>(row) >= result_->result.scaling.records.size()) {
        history_ = QImage();
        MotionHistoryView->setPixmap(QPixmap());
        return;
    }
    if (result_->match) {
        // A matched record: its first component before and after its matching.
        const QSize size = MotionHistoryView->size().expandedTo(QSize(320, 150));
        history_ = QImage(size, QImage::Format_RGB32);
        history_.fill(Qt::white);
        CanvasState state;
        QtCanvas canvas(history_, state);
        drawMatchHistories(
            canvas, size.width(), size.height(),
            matchHistories(*result_, static_cast<std::size_t>(row), 1, windowLanguage()));
        MotionHistoryView->setPixmap(QPixmap::fromImage(history_));
        return;
    }
    // The entry comes from the result's own suite, the one its factors belong to. Only the first
    // component is drawn, so the entry needs at least one source.
    const SuiteEntry& entry = result_->suite.entries[static_cast<std::size_t>(row)];
    const MotionHistory history =
        motionHistory(entry.sources.front(),
                      result_->result.scaling.records[static_cast<std::size_t>(row)].factor);
    if (!history.failure.empty()) {
        say(fromUtf8(history.failure));
        return;
    }
    const QSize size = MotionHistoryView->size().expandedTo(QSize(320, 150));
    history_ = historyPicture(
        size, history, {tr("Percepatan (g)"), tr("Kecepatan (m/detik)"), tr("Perpindahan (m)")},
        fromUtf8(entry.id) + QStringLiteral(" - ") + tr("%1, maks. %2"));
    MotionHistoryView->setPixmap(QPixmap::fromImage(history_));
}

void GroundMotionSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        texts_.retranslate();
        // What the run found is the core's words: said again, and drawn again, in the new language.
        if (result_ && !running()) {
            saySummary();
            drawChart();
            showSelectedHistory();
        }
    }
    QWidget::changeEvent(event);
}

void GroundMotionSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Saying the same text again recomputes the label's minimum height, since a narrower sheet
    // wraps it to more lines.
    say(MotionStatus->text());
}

bool GroundMotionSheet::eventFilter(QObject* watched, QEvent* event) {
    // The label already has its new size when this event arrives, so the drawing functions can
    // read it. The event is then passed on, and the label still handles it.
    if (event->type() == QEvent::Resize) {
        if (watched == MotionChart)
            drawChart();
        else if (watched == MotionHistoryView)
            showSelectedHistory();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kev
