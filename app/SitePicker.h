// The site as picked: a place of the list (chosen in the place box or a place's mark on the map)
// names the site and puts its point into the boxes; any other point picked on the map is a site
// without a name.
#pragma once

#include <QObject>

#include <vector>

namespace kev {

class MapBrowser;
class PlaceCompleter;
class SitePanel;
struct LoadedData;
struct PageInput;

class SitePicker : public QObject {
    Q_OBJECT
public:
    // Writes the picked site into `panel` and `places`; reads the place table of `data`, which
    // lives as long as the picker, and the points picked in `browser`.
    SitePicker(SitePanel& panel, PlaceCompleter& places, MapBrowser& browser,
               const LoadedData& data, QObject* parent = nullptr);

    // The place of list entry `index` names the site, and its point goes into the boxes.
    void showPlaceSite(int index);
    // Reads the point picked on the map page; it goes into the boxes, with the place it names.
    void readPickedPoint();
    void showPickedPoint(const std::vector<PageInput>& inputs);

private:
    SitePanel& panel_;
    PlaceCompleter& places_;
    MapBrowser& browser_;
    const LoadedData& data_;
};

} // namespace kev
