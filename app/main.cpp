// KEV2021: the desktop program. Finds and loads the data files, then shows the main window until
// it is closed.

#include "app/Prompts.h"
#include "app/SitePanel.h"
#include "app/TForm1.h"
#include "app/WindowLanguage.h"
#include "data/DataFiles.h"
#include "data/DataLocation.h"
#include "data/GridSession.h"
#include "data/Version.h"
#include "location/MapPage.h"
#include "render/Fonts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <utility>

#include <unistd.h>

namespace {

// The setting that names the data folder, in ~/.config/kev2021/KEV2021.conf.
const QString kDataFolderSetting = QStringLiteral("dataFolder");

// Whether the command line asks for the help or the version, which a terminal without a display
// answers as well.
bool asksForTextOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

struct WindowOptions {
    QCommandLineOption data;
    QCommandLineOption check;
    QCommandLineOption lang;
};

// The program's description, its help and version options and its own options.
WindowOptions describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Seismic design response spectra to SNI 1726:2019 for sites in Indonesia."));
    parser.addHelpOption();
    parser.addVersionOption();
    WindowOptions options{
        QCommandLineOption(
            QStringLiteral("data"),
            QStringLiteral("Read the data files from <folder>. Without it: the folder of the "
                           "setting \"%1\", else the program's folder, the user's data folder "
                           "or the installed one, whichever holds them.")
                .arg(kDataFolderSetting),
            QStringLiteral("folder")),
        QCommandLineOption(
            QStringLiteral("check"),
            QStringLiteral("Load the data, show the window and close it again, with every message "
                           "on standard error. Exit code 0, 1 when a data file fails its integrity "
                           "check, 2 when one cannot be read.")),
        QCommandLineOption(
            QStringLiteral("lang"),
            QStringLiteral("The window's language for this start: id (Indonesian) or en "
                           "(English). Without it: the language chosen last in the window, "
                           "else Indonesian."),
            QStringLiteral("id|en")),
    };
    parser.addOption(options.data);
    parser.addOption(options.check);
    parser.addOption(options.lang);
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("A job (.kevjob) to open, or a soil log (.csv) to classify on the sheet "
                       "\"Klasifikasi Situs\"."),
        QStringLiteral("[file]"));
    return options;
}

// Chromium, the web map's engine, refuses to start as root with its sandbox on, and the process
// then ends without a word of the program's own.
const QString kRootWithoutSandboxMessage = QStringLiteral(
    "KEV2021 was started as root. The web map's engine (Chromium) does not run as root with its "
    "sandbox on, and the program would end.\n\nStart KEV2021 as an ordinary user. Where running "
    "as root is intended (a container, a test machine), start it as\n"
    "    QTWEBENGINE_DISABLE_SANDBOX=1 KEV2021");

bool sandboxRefusesRoot() {
    if (geteuid() != 0)
        return false;
    const QByteArray disabled = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    if (!disabled.isEmpty() && disabled != "0")
        return false;
    return !qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
}

void nameApplication() {
    QCoreApplication::setApplicationName(QString::fromLatin1(kev::kProgramName));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kev::kDataFolderName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kev::kVersion));
}

// The language of this start: --lang, else the one chosen last in the window. False, said on
// standard error, when --lang names no language.
bool chooseLanguage(const QCommandLineParser& parser, const WindowOptions& options) {
    const QString languageAsked =
        parser.isSet(options.lang)
            ? parser.value(options.lang)
            : QSettings().value(QString::fromLatin1(kev::kLanguageSetting)).toString();
    const std::optional<kev::Language> language = kev::languageOfCode(languageAsked);
    if (parser.isSet(options.lang) && !language) {
        std::fprintf(stderr, "KEV2021: --lang is id or en, not '%s'\n",
                     languageAsked.toLocal8Bit().constData());
        return false;
    }
    if (language)
        kev::setWindowLanguage(*language);
    return true;
}

// The window opens one file at most; more are refused on standard error.
bool atMostOneFile(const QStringList& files) {
    if (files.size() > 1) {
        std::fprintf(stderr, "KEV2021: one file at a time, not %lld\n",
                     static_cast<long long>(files.size()));
        return false;
    }
    return true;
}

// Where the data were found and what the window keeps of the start.
void keepDataPlaces(kev::StartupConfig& config, const kev::DataSearch& search,
                    const kev::DataLocation& location) {
    config.dataDir = location.dataDir;
    config.gridCache = location.cache;
    config.userDataDir = search.userDataDir;
    config.mapKey = qEnvironmentVariable(kev::kMapKeyVariable).toStdString();
    config.recentJobsSetting = "recentJobs";
    config.keepsSettings = true;
}

// The window from its start to its close, and the program's exit code.
int runWindow(kev::StartupConfig config, kev::Prompts& prompts, bool check,
              const QStringList& files) {
    kev::TForm1 Form1(std::move(config), prompts);
    // A data file that fails its integrity check ends the program before the window is shown.
    if (Form1.FormCreate() != 0)
        return kev::kExitDataIntegrity;
    Form1.show();
    if (check) {
        // After the window's own start-up events.
        QTimer::singleShot(0, &Form1, &QWidget::close);
        QApplication::exec();
        return Form1.gridLoaded() ? 0 : kev::kExitDataUnreadable;
    }
    // A file given: a job opened, or a soil log classified, after the window's opening note.
    if (!files.isEmpty())
        QTimer::singleShot(0, &Form1,
                           [&Form1, file = files.constFirst()] { Form1.openFile(file); });
    const int code = QApplication::exec();
    // A grid that could not be read left the window without results: said in the exit code too.
    return code != 0 || Form1.gridLoaded() ? code : kev::kExitDataUnreadable;
}

} // namespace

int main(int argc, char** argv) {
    if (asksForTextOnly(argc, argv)) {
        // The parser below prints the text and ends the process.
        QCoreApplication core(argc, argv);
        nameApplication();
        QCommandLineParser parser;
        describeOptions(parser);
        parser.process(core);
        return 0;
    }
    // The web map's engine, and the graphics context it shares, are made only when the map sheet
    // is first shown (MapEngine.cpp): a start makes neither.
    QApplication application(argc, argv);
    nameApplication();
    // The desktop entry that launches it, for the window's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(KEV_APP_ID));

    QCommandLineParser parser;
    const WindowOptions options = describeOptions(parser);
    parser.process(application);
    // After the parser, which ends the process at a wrong option: the decoding thread must not
    // outlive the application.
    const kev::LogosReadAside logos;
    const bool check = parser.isSet(options.check);
    if (!chooseLanguage(parser, options))
        return EXIT_FAILURE;
    const QStringList files = parser.positionalArguments();
    if (!atMostOneFile(files))
        return EXIT_FAILURE;
    const QString dataFolder = parser.isSet(options.data)
                                   ? parser.value(options.data)
                                   : QSettings().value(kDataFolderSetting).toString();
    kev::StartupConfig config;
    const kev::DataSearch search =
        kev::dataSearchOfThisProcess(QFile::encodeName(dataFolder).toStdString());
    const kev::DataLocation location = kev::locateData(search, config.gridProof.digest);
    keepDataPlaces(config, search, location);
    // The grid is read on a thread of its own while the fonts are loaded, the place table while
    // the window is built. A chosen data folder brings its own grid; otherwise the grid in use,
    // as kevcalc's.
    std::future<kev::GridSession> gridOpening =
        std::async(std::launch::async, kev::openGridSession,
                   kev::GridSessionRequest{search, location, config.gridProof, std::nullopt,
                                           !dataFolder.isEmpty()});
    kev::loadBundledFonts();

    kev::DialogPrompts dialogs;
    kev::TerminalPrompts terminal;
    kev::Prompts& prompts = check ? static_cast<kev::Prompts&>(terminal) : dialogs;
    if (sandboxRefusesRoot()) {
        if (!check)
            std::fprintf(stderr, "%s\n", kRootWithoutSandboxMessage.toLocal8Bit().constData());
        prompts.message(nullptr, kRootWithoutSandboxMessage);
        return 1;
    }
    // A grid that cannot be chosen ends the start at once; the outcome of its load is said after
    // the place table's.
    kev::GridSession grid = gridOpening.get();
    if (grid.choiceFailed()) {
        const int code = kev::gridExitCode(grid.outcome);
        kev::LoadedData none;
        kev::showGridSession(nullptr, prompts, std::move(grid), none);
        return code;
    }
    config.gridDir = grid.dir;
    config.gridIdentity = grid.identity;
    config.openedGrid = std::move(grid);
    kev::readPlacesAside(config);

    return runWindow(std::move(config), prompts, check, files);
}
