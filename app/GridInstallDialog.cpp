#include "app/GridInstallDialog.h"

#include "app/Prompts.h"
#include "data/GridCatalog.h"
#include "data/Sha256.h"
#include "render/Utf8Text.h"

#include <QFile>
#include <QFileInfo>

namespace kev {

namespace {

// The dialogs, and the answer (%1 the grid's name, %2 its digest, %3 the grids installed).
const QString kDataHazardTitle = QStringLiteral("Data hazard");
const QString kDataHazardFolderTitle =
    QStringLiteral("Data hazard: the folder of PGA-SS-S1.CSV and TL.CSV");
const QString kDataHazardNameLabel =
    QStringLiteral("The grid's name (letters, digits, '.', '_' or '-'):");
const QString kDataHazardInstalled =
    QStringLiteral("The grid %1 is installed (digest %2). It is the grid in use from the next "
                   "start of KEV2021 and kevcalc.\n\nInstalled grids:\n%3");

} // namespace

GridInstallDialog::GridInstallDialog(QWidget* window, Prompts& prompts,
                                     std::filesystem::path userDataDir)
    : window_(window), prompts_(prompts), userDataDir_(std::move(userDataDir)) {}

void GridInstallDialog::run() {
    const QString folder = prompts_.existingFolder(window_, kDataHazardFolderTitle);
    if (folder.isEmpty())
        return;
    const QString name = prompts_.textLine(window_, kDataHazardTitle, kDataHazardNameLabel,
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
    for (const GridManifest& grid : installedGrids(userDataDir_))
        grids += fromUtf8(grid.name) + QStringLiteral("  ") +
                 QString::fromLatin1(digestHex(grid.digest).substr(0, 16)) + QLatin1Char('\n');
    prompts_.message(window_,
                     kDataHazardInstalled.arg(
                         name, QString::fromStdString(digestHex(result.manifest.digest)), grids));
}

} // namespace kev
