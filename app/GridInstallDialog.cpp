/*
 * Installs a hazard grid in one pass through run(): folder, name, installation, report. Each step
 * needs the answer before it, and an empty answer ends the run before anything is installed. The
 * object holds only the window, the prompts and the data folder, so nothing carries over from one
 * run to the next. The texts are translated when they are shown and follow the language of that
 * moment.
 */
#include "app/GridInstallDialog.h"

#include "app/Prompts.h"
#include "data/GridCatalog.h"
#include "data/Sha256.h"
#include "render/Utf8Text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kev {

namespace {

// The dialogs, and the answer (%1 the grid's name, %2 its digest, %3 the grids installed).
QString translated(const char* source) {
    // The context has to be the one given to QT_TRANSLATE_NOOP below, or the lookup returns the
    // source text.
    return QCoreApplication::translate("kev::GridInstallDialog", source);
}
const char* const kDataHazardTitle = QT_TRANSLATE_NOOP("kev::GridInstallDialog", "Data hazard");
const char* const kDataHazardFolderTitle = QT_TRANSLATE_NOOP(
    "kev::GridInstallDialog", "Data hazard: folder berisi PGA-SS-S1.CSV dan TL.CSV");
const char* const kDataHazardNameLabel =
    QT_TRANSLATE_NOOP("kev::GridInstallDialog", "Nama grid (huruf, angka, '.', '_' atau '-'):");
const char* const kDataHazardInstalled = QT_TRANSLATE_NOOP(
    "kev::GridInstallDialog",
    "Grid %1 telah dipasang (digest %2). Grid ini dipakai mulai KEV2021 dan kevcalc dijalankan "
    "berikutnya.\n\nGrid yang terpasang:\n%3");

} // namespace

GridInstallDialog::GridInstallDialog(QWidget* window, Prompts& prompts,
                                     std::filesystem::path userDataDir)
    : window_(window), prompts_(prompts), userDataDir_(std::move(userDataDir)) {}

void GridInstallDialog::run() {
    const QString folder = prompts_.existingFolder(window_, translated(kDataHazardFolderTitle));
    if (folder.isEmpty())
        return;
    const QString name =
        prompts_.textLine(window_, translated(kDataHazardTitle), translated(kDataHazardNameLabel),
                          QFileInfo(folder).fileName());
    if (name.isEmpty())
        return;
    const CatalogResult result = installGrid(QFile::encodeName(folder).toStdString(), toUtf8(name),
                                             userDataDir_, currentUtcText());
    if (result.status != CatalogStatus::Done) {
        prompts_.message(window_, fromUtf8(result.message));
        return;
    }
    QString grids;
    // Read after the installation, for the state it left. Each line shows the first 16 hex digits
    // of a digest, while %2 carries the new grid's digest in full.
    for (const GridManifest& grid : installedGrids(userDataDir_))
        grids += fromUtf8(grid.name) + QStringLiteral("  ") +
                 QString::fromLatin1(digestHex(grid.digest).substr(0, 16)) + QLatin1Char('\n');
    // One arg() call with three texts fills the places in a single pass, so a '%1' inside a name
    // is not taken for a place.
    prompts_.message(
        window_, translated(kDataHazardInstalled)
                     .arg(name, QString::fromStdString(digestHex(result.manifest.digest)), grids));
}

} // namespace kev
