/*
 * Turns a choice of site into the texts of the panel's coordinate boxes and the place box. A place
 * index goes straight to the place table; a point picked on the map page arrives through a
 * callback and is resolved either to a known place, which then takes the same path, or to bare
 * coordinates.
 */
#include "app/SitePicker.h"

#include "app/MapBrowser.h"
#include "app/PlaceCompleter.h"
#include "app/SitePanel.h"
#include "data/Format.h"
#include "data/PlaceTable.h"
#include "location/MapPicking.h"
#include "render/Utf8Text.h"
#include "results/WindowSession.h"

#include <QLineEdit>
#include <QPointer>

namespace kev {

SitePicker::SitePicker(SitePanel& panel, PlaceCompleter& places, MapBrowser& browser,
                       const LoadedData& data, QObject* parent)
    : QObject(parent), panel_(panel), places_(places), browser_(browser), data_(data) {}

void SitePicker::showPlaceSite(int index) {
    places_.choose(index);
    const KotaRec& place = data_.TABKOTA[index];
    panel_.showPoint(formatFixed(place.bujur, 8, 4), formatFixed(place.lintang, 8, 4));
}

void SitePicker::readPickedPoint() {
    // The answer may come after the picker is gone; the guarded pointer is null by then and the
    // answer is dropped.
    QPointer<SitePicker> alive(this);
    browser_.readInputs([alive](const std::vector<PageInput>& inputs) {
        if (alive)
            alive->showPickedPoint(inputs);
    });
}

void SitePicker::showPickedPoint(const std::vector<PageInput>& inputs) {
    const auto point = pickedPoint(inputs, toUtf8(panel_.EdLintang->text()),
                                   toUtf8(panel_.EdBujur->text()), data_.placeList.size());
    if (!point)
        return;
    // A place's mark or a place found by the map's search names the site; any other point is a
    // site without a name.
    if (point->place > 0 && PlaceTable::contains(point->place) &&
        data_.TABKOTA[point->place].id != 0) {
        showPlaceSite(point->place);
        return;
    }
    // The old place's name must not stay beside the new coordinates.
    places_.clear();
    panel_.showPoint(point->lng, point->lat);
}

} // namespace kev
