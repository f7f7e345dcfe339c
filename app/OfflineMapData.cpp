/*
 * Produces the script text that feeds the offline map page: first the places, grid and land, then
 * the page's wording. The land is parsed from an embedded resource once and shared by later calls,
 * while the wording is translated afresh on each call, so a script written after a change of
 * language carries the new texts.
 */
#include "app/OfflineMapData.h"

#include "location/Coastline.h"
#include "location/Land.h"
#include "location/OfflineMapData.h"
#include "results/Report.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace kev {

// The static is filled on the first call, and the reference stays good for the rest of the run. A
// failed read is kept too: there is no second try.
const LandShapes& shippedLand() {
    static const LandShapes land = [] {
        QFile file(QStringLiteral(":/coast/coastline.txt"));
        // A resource that does not open is parsed as empty text rather than ending the call.
        const QByteArray coastText = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // The view borrows the bytes of coastText, which must therefore outlive the parse.
        const CoastlineReadResult coast = parseCoastline(
            std::string_view(coastText.constData(), static_cast<std::size_t>(coastText.size())));
        // If the parse fails, land is assembled from an empty coastline, so callers still get a
        // LandShapes.
        return assembleLand(coast.ok ? coast.coast : Coastline{}, kCoastBox);
    }();
    return land;
}

// QT_TRANSLATE_NOOP only marks a text for Qt's extraction tool, which cannot follow it through the
// lambda; the lambda does the lookup at run time. Both must name the same context, or the
// translation is not found. The keys are what the script hands over and stay untranslated.
QByteArray offlineMapTexts() {
    const auto translated = [](const char* source) {
        return QCoreApplication::translate("kev::OfflineMap", source);
    };
    QJsonObject texts;
    texts[QStringLiteral("title")] =
        translated(QT_TRANSLATE_NOOP("kev::OfflineMap", "Peta Lokasi"));
    texts[QStringLiteral("search")] =
        translated(QT_TRANSLATE_NOOP("kev::OfflineMap", "Cari tempat…"));
    texts[QStringLiteral("noPlace")] =
        translated(QT_TRANSLATE_NOOP("kev::OfflineMap", "Tidak ada tempat dengan awal nama itu"));
    // The %1 and %2 are not filled in here: they reach the script as they stand, so a translation
    // has to keep them.
    texts[QStringLiteral("pointer")] =
        translated(QT_TRANSLATE_NOOP("kev::OfflineMap", "Lintang %1   Bujur %2"));
    texts[QStringLiteral("offlineBase")] =
        translated(QT_TRANSLATE_NOOP("kev::OfflineMap", "Peta offline"));
    texts[QStringLiteral("onlineBase")] =
        translated(QT_TRANSLATE_NOOP("kev::OfflineMap", "OpenStreetMap (online)"));
    texts[QStringLiteral("places")] = translated(QT_TRANSLATE_NOOP("kev::OfflineMap", "Tempat"));
    texts[QStringLiteral("hazard")] =
        translated(QT_TRANSLATE_NOOP("kev::OfflineMap", "Peta bahaya"));
    texts[QStringLiteral("noHazard")] =
        translated(QT_TRANSLATE_NOOP("kev::OfflineMap", "tidak ada"));
    texts[QStringLiteral("cluster")] =
        translated(QT_TRANSLATE_NOOP("kev::OfflineMap", "%1 dan %2 tempat lain"));
    texts[QStringLiteral("site")] =
        translated(QT_TRANSLATE_NOOP("kev::OfflineMap", "Lokasi perhitungan terakhir"));
    texts[QStringLiteral("unreachable")] = translated(QT_TRANSLATE_NOOP(
        "kev::OfflineMap", "OpenStreetMap tidak dapat dihubungi; peta offline ditampilkan."));
    texts[QStringLiteral("landSource")] =
        translated(QT_TRANSLATE_NOOP("kev::OfflineMap", "Daratan: Natural Earth"));
    texts[QStringLiteral("placeSource")] = translated(QT_TRANSLATE_NOOP(
        "kev::OfflineMap", "Tempat: TabelKoordinat.CSV (ODbL), dengan data GeoNames (CC BY 4.0)"));
    // JSON quoting keeps a quote or backslash in a translation from breaking the script.
    return QByteArrayLiteral("window.kevMapTexts = ") +
           QJsonDocument(texts).toJson(QJsonDocument::Compact) + QByteArrayLiteral(";\n");
}

// A null grid is passed on as it is. The line break keeps the second script's first statement off
// the first script's last line.
QByteArray offlineMapData(const std::vector<std::string>& placeList, const PlaceTable& places,
                          const HazardGrid* grid, const GridIdentity& identity) {
    return QByteArray::fromStdString(
               offlineMapScript(placeList, places, shippedLand(), grid,
                                {gridNotice(identity), identity.demonstration})) +
           QByteArrayLiteral("\n") + offlineMapTexts();
}

} // namespace kev
