#include "app/OfflineMapData.h"

#include "location/Coastline.h"
#include "location/Land.h"
#include "location/OfflineMapData.h"
#include "results/Report.h"

#include <QFile>

namespace kev {

const LandShapes& shippedLand() {
    static const LandShapes land = [] {
        QFile file(QStringLiteral(":/coast/coastline.txt"));
        const QByteArray coastText = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const CoastlineReadResult coast = parseCoastline(
            std::string_view(coastText.constData(), static_cast<std::size_t>(coastText.size())));
        return assembleLand(coast.ok ? coast.coast : Coastline{}, kCoastBox);
    }();
    return land;
}

QByteArray offlineMapData(const std::vector<std::string>& placeList, const PlaceTable& places,
                          const HazardGrid* grid, const GridIdentity& identity) {
    return QByteArray::fromStdString(offlineMapScript(
        placeList, places, shippedLand(), grid, {gridNotice(identity), identity.demonstration}));
}

} // namespace kev
