// The window's job: saving and opening the job file, the project dialog, the PDF report's
// language, the last five jobs, and the title's mark of unsaved changes.
#include "app/TForm1.h"

#include "app/GroundMotionSheet.h"
#include "app/LateralForceSheet.h"
#include "app/LazySheet.h"
#include "app/MapBrowser.h"
#include "app/Prompts.h"
#include "app/SaveDialogs.h"
#include "app/SoilSheet.h"
#include "app/UpDown.h"
#include "app/WindowLanguage.h"
#include "data/DataFiles.h"
#include "render/Utf8Text.h"
#include "seismic/SiteClass.h"
#include "seismic/SoilLog.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSignalBlocker>
#include <QToolButton>

namespace kev {

namespace {

// The texts of the job, in the window's language.
const char* const kSaveProjectCaption = QT_TRANSLATE_NOOP("kev::TForm1", "Simpan Proyek…");
const char* const kOpenProjectCaption = QT_TRANSLATE_NOOP("kev::TForm1", "Buka Proyek…");
const char* const kProjectDataCaption = QT_TRANSLATE_NOOP("kev::TForm1", "Data Proyek…");
const char* const kReportEnglishCaption =
    QT_TRANSLATE_NOOP("kev::TForm1", "Laporan PDF dalam bahasa Inggris");
const char* const kRecentJobsCaption = QT_TRANSLATE_NOOP("kev::TForm1", "Proyek Terakhir");
const char* const kJobFilter = QT_TRANSLATE_NOOP("kev::TForm1", "Proyek KEV2021 (*.kevjob)");
const char* const kUnsavedQuestion = QT_TRANSLATE_NOOP(
    "kev::TForm1", "Proyek ini memiliki perubahan yang belum disimpan. Simpan sebelum ditutup?");
// %1 the file, %2 what is wrong with it.
const char* const kJobRefused =
    QT_TRANSLATE_NOOP("kev::TForm1", "Proyek tidak dapat dibuka: %1\n%2");
const char* const kJobNotSaved =
    QT_TRANSLATE_NOOP("kev::TForm1", "Proyek tidak dapat disimpan: %1");
constexpr int kRecentJobs = 5;

// The core's message with its first letter in upper case, as a sentence of its own.
QString sentence(const std::string& text) {
    QString shown = fromUtf8(text);
    if (!shown.isEmpty())
        shown[0] = shown[0].toUpper();
    return shown;
}

} // namespace

void TForm1::createJobActions() {
    windowTitle_ = windowTitle();
    const auto action = [this](const char* caption, const char* name,
                               const QKeySequence& keys = {}) {
        auto* made = new QAction(this);
        texts_.text(made, caption);
        made->setObjectName(QString::fromLatin1(name));
        made->setShortcut(keys);
        made->setShortcutContext(Qt::WindowShortcut);
        addAction(made); // the shortcut works wherever the focus is in the window
        return made;
    };
    SaveProject1 = action(kSaveProjectCaption, "SaveProject1", QKeySequence::Save);
    OpenProject1 = action(kOpenProjectCaption, "OpenProject1", QKeySequence::Open);
    ProjectData1 = action(kProjectDataCaption, "ProjectData1");
    ReportEnglish1 = action(kReportEnglishCaption, "ReportEnglish1");
    ReportEnglish1->setCheckable(true);
    RecentJobs1 = new QMenu(this);
    texts_.add([this](const QString& title) { RecentJobs1->setTitle(title); }, kRecentJobsCaption);
    RecentJobs1->setObjectName(QStringLiteral("RecentJobs1"));
    connect(SaveProject1, &QAction::triggered, this, &TForm1::SaveProject1Click);
    connect(OpenProject1, &QAction::triggered, this, &TForm1::OpenProject1Click);
    connect(ProjectData1, &QAction::triggered, this, &TForm1::ProjectData1Click);
    // The PDF's language follows the window's until it is chosen here or by a job.
    ReportEnglish1->setChecked(windowLanguage() == Language::English);
    connect(ReportEnglish1, &QAction::toggled, this, &TForm1::jobChanged);
    connect(ReportEnglish1, &QAction::triggered, this, [this] { reportLanguageChosen_ = true; });

    auto* separator = new QAction(this);
    separator->setSeparator(true);
    btnSaveMore->addActions({separator, SaveProject1, OpenProject1, ProjectData1, ReportEnglish1});
    btnSaveMore->addAction(RecentJobs1->menuAction());
    createWindowActions();

    // Every change of the run's input is a change of the job; the sheets made when first needed
    // connect theirs when they are made (connectSoilSheet, ...).
    const auto changed = [this] { jobChanged(); };
    for (QLineEdit* box : {EdBujur, EdLintang, edTmax, edPGA, edSs, edS1, edTL})
        connect(box, &QLineEdit::textEdited, this, changed);
    connect(CBLokasi->lineEdit(), &QLineEdit::textEdited, this, changed);
    for (QComboBox* box : {CBLokasi, CBKelasSitus, CBKategoriRisiko})
        connect(box, &QComboBox::activated, this, changed);
    for (QCheckBox* box : {CBInputManual, CBMCER})
        connect(box, &QCheckBox::toggled, this, changed);
    connect(UDTmax, &UpDown::clicked, this, changed);

    if (!config_.recentJobsSetting.empty())
        recentJobs_ = QSettings()
                          .value(QString::fromStdString(config_.recentJobsSetting))
                          .toStringList()
                          .mid(0, kRecentJobs);
    showRecentJobs();
    showJobTitle();
}

ReportPrint TForm1::reportPrint() const {
    ReportPrint print;
    print.withProject = !session_.job.project().empty();
    print.project = session_.job.project();
    print.language = ReportEnglish1 && ReportEnglish1->isChecked() ? ReportLanguage::English
                                                                   : ReportLanguage::Indonesian;
    return print;
}

Job TForm1::currentJob() const {
    SiteRequest request = SitePanel1->request();
    request.grid = config_.gridIdentity;
    // SF and no class keep no spectrum: the job names all classes then.
    if (request.classIndex < 0 || request.classIndex > kClassSE)
        request.classIndex = 0;
    request.print = reportPrint();
    request.building = sheetBuilding();
    // A sheet not made yet holds nothing a job keeps: an empty log, no building, no records.
    std::optional<JobSoil> soil;
    const SoilSheet* madeSoil = soilTab_->made();
    if (const auto& fromLog = SitePanel1->classFromLog(); fromLog && madeSoil) {
        const std::string log = madeSoil->logText();
        if (!log.empty())
            soil = JobSoil{fromLog->logName, log, madeSoil->extendLastLayer()};
    }
    Job job = jobOfRequest(request, soil, CBMCER->isChecked());
    // The records of the sheet "Rekaman Gempa", when they can be read back.
    const GroundMotionSheet* madeMotions = motionTab_->made();
    if (const std::optional<MotionTexts> motions =
            madeMotions ? madeMotions->jobMotions() : std::nullopt) {
        job.site.motions = motions;
        job.motionFactors = madeMotions->factors();
    }
    return job;
}

void TForm1::jobChanged() {
    if (session_.job.change())
        setWindowModified(true);
}

void TForm1::showJobTitle() {
    // "[*]" shows the mark of unsaved changes, and nothing without them.
    const QString job = jobPath().isEmpty() ? QString() : QFileInfo(jobPath()).fileName();
    setWindowTitle(job.isEmpty() ? QStringLiteral("[*]") + windowTitle_
                                 : job + QStringLiteral("[*] - ") + windowTitle_);
    setWindowModified(session_.job.modified());
}

void TForm1::rememberJob(const QString& path) {
    // The absolute path makes one file a single entry, however its path was given.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing before prepending moves a known job to the top: opening the third of five leaves
    // five in a new order, while a new path makes six and the last is dropped.
    recentJobs_.removeAll(absolute);
    recentJobs_.prepend(absolute);
    while (recentJobs_.size() > kRecentJobs)
        recentJobs_.removeLast();
    // Without a setting name the list lasts only as long as the window.
    if (!config_.recentJobsSetting.empty())
        QSettings().setValue(QString::fromStdString(config_.recentJobsSetting), recentJobs_);
    showRecentJobs();
}

void TForm1::showRecentJobs() {
    RecentJobs1->clear();
    for (const QString& path : recentJobs_) {
        QAction* entry = RecentJobs1->addAction(QFileInfo(path).fileName());
        entry->setToolTip(path);
        connect(entry, &QAction::triggered, this, [this, path] {
            if (session_.job.modified() &&
                prompts_.unsavedChanges(this, tr(kUnsavedQuestion)) == UnsavedAnswer::Cancel)
                return;
            openJob(path);
        });
    }
    RecentJobs1->setEnabled(!recentJobs_.isEmpty());
}

bool TForm1::saveJob() {
    // The class of a log that gives none is not saved beside it.
    if (refuseStaleClass())
        return false;
    // A job that could not be opened again is not written; nobody is asked for a file name.
    const Job job = currentJob();
    if (const std::string refusal = jobSaveRefusal(job); !refusal.empty()) {
        prompts_.message(this, tr(kJobNotSaved).arg(fromUtf8(refusal)));
        return false;
    }
    SaveDialogRequest request;
    request.title = tr(kSaveProjectCaption);
    // A new job is named after its project or place, in the folder of the last job, else the
    // documents folder.
    const QString folder = lastJobFolder_.isEmpty() ? documentsFolder() : lastJobFolder_;
    request.proposedName = jobPath().isEmpty()
                               ? QDir(folder).filePath(defaultFileBase(session_) + u'.' +
                                                       QString::fromLatin1(kJobExtension))
                               : jobPath();
    request.filters = {tr(kJobFilter)};
    request.selectedFilter = request.filters.constFirst();
    request.defaultSuffix = QString::fromLatin1(kJobExtension);
    request.folder = QFileInfo(request.proposedName).absolutePath();
    const QString named = saveTextFileAs(this, prompts_, request, jobFileText(job),
                                         QString::fromLatin1(kJobExtension));
    if (named.isEmpty())
        return false;
    session_.job.savedAs(named.toStdString());
    lastJobFolder_ = QFileInfo(named).absolutePath();
    rememberJob(named);
    showJobTitle();
    return true;
}

void TForm1::SaveProject1Click() {
    saveJob();
}

void TForm1::OpenProject1Click() {
    if (session_.job.modified()) {
        const UnsavedAnswer answer = prompts_.unsavedChanges(this, tr(kUnsavedQuestion));
        if (answer == UnsavedAnswer::Cancel || (answer == UnsavedAnswer::Save && !saveJob()))
            return;
    }
    const QString path = prompts_.openFileName(this, tr(kOpenProjectCaption), {tr(kJobFilter)});
    if (!path.isEmpty())
        openJob(path);
}

void TForm1::ProjectData1Click() {
    ProjectBlock project = session_.job.project();
    if (!prompts_.editProject(this, project) || project == session_.job.project())
        return;
    session_.job.setProject(project);
    jobChanged();
}

bool TForm1::openJob(const QString& path) {
    std::string text;
    std::string error;
    JobRead read;
    if (readDataFile(path.toStdString(), text, error))
        read = readJobFile(text);
    else
        read.error = error;
    // The job's request, the soil log classified, before anything changes: a job is taken whole
    // or not at all. kevcalc takes a job the same way.
    std::optional<SiteRequest> request;
    if (read.ok()) {
        request = jobRunRequest(*read.job, config_.gridIdentity, error);
        if (!request) {
            read.error = error;
            read.job.reset();
        }
    }
    if (!read.ok()) {
        prompts_.message(this, tr(kJobRefused).arg(path, fromUtf8(read.error)));
        return false;
    }
    const Job& job = *read.job;
    session_.job.beginApplying();
    session_.job.setProject(job.print.project);
    ReportEnglish1->setChecked(job.print.language == ReportLanguage::English);
    reportLanguageChosen_ = true;
    SitePanel1->showJob(job);
    // A sheet not made yet is made for what the job gives it; emptied, it would stay as it is.
    if (job.site.building || forceTab_->made())
        forceSheet()->showTexts(job.site.building);
    if (request->soil) {
        // The job's class is taken below, with the log that gave it.
        SoilSheet* soil = soilSheet();
        const QSignalBlocker quiet(soil);
        const SoilLogRead log = readSoilLog(job.soil->log);
        soil->showLog(job.soil->name, log.layers, job.soil->extendLastLayer);
    }
    SitePanel1->showClassSource(request->soil);
    if (job.site.motions || !job.motionFactors.empty() || motionTab_->made())
        motionSheet()->showMotions(job.site.motions, job.motionFactors);
    CBKelasSitus->setCurrentIndex(request->classIndex);
    session_.job.endApplying();
    session_.job.savedAs(path.toStdString());
    lastJobFolder_ = QFileInfo(path).absolutePath();
    rememberJob(path);
    showJobTitle();
    // Said before the results, which may differ from the job's.
    if (!job.site.entered)
        if (const std::string mismatch = gridMismatchMessage(job, config_.gridIdentity);
            !mismatch.empty())
            prompts_.message(this, sentence(mismatch));
    if (request->soil && request->soil->classification.Kelas == kClassSF)
        return true;
    btnHitungClick();
    return true;
}

void TForm1::openFile(const QString& path) {
    if (QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0) {
        showSheet(u"TabSoil");
        soilSheet()->loadLog(path);
        return;
    }
    openJob(path);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (session_.job.closeNeedsAsking()) {
        const UnsavedAnswer answer = prompts_.unsavedChanges(this, tr(kUnsavedQuestion));
        if (answer == UnsavedAnswer::Cancel || (answer == UnsavedAnswer::Save && !saveJob())) {
            event->ignore();
            return;
        }
        session_.job.closeAsked();
    }
    saveSettings();
    QWidget::closeEvent(event);
}

} // namespace kev
