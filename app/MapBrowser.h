// The web map on the "Lokasi" sheet: a browser view that the window navigates, that carries the
// embedded map page or the offline map, and that tells the window when a page has stored a picked
// point.
#pragma once

#include "app/MapEngine.h"
#include "location/MapAddress.h"
#include "location/MapPicking.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QLabel;

namespace kev {

class MapBrowser : public QWidget, private MapEngineHost {
    Q_OBJECT
public:
    // Without the engine (tests, machines without a display) navigation is only recorded.
    // With it, the engine's view, which blocks the program for about a third of a second, is
    // created when the sheet is first shown (or view() is asked for), by the map module loaded
    // then: a window whose start-up navigates answers input at once, and its start loads none of
    // the engine. What was loaded and navigated before then happens on the view as it is created,
    // in the same order. Without the module the sheet says so and navigation is only recorded.
    MapBrowser(bool withEngine, QWidget* parent = nullptr);
    ~MapBrowser() override;

    void navigate(const QUrl& address);
    const QUrl& lastAddress() const { return lastAddress_; }
    // The engine's view (a QWebEngineView), created now if it is not yet; null without the
    // engine.
    QWidget* view();

    // Replaces the shown document by this HTML text.
    void loadHtml(const QString& html);

    // Hands the input elements of the current document's body, in document order, to `done`,
    // which is not called when the document is not HTML or has no body. The reading runs apart
    // from the page's own scripts, which can neither see nor change it.
    void readInputs(std::function<void(const std::vector<PageInput>&)> done);

    // The offline map. `writeData` writes its data script when the page next asks for it.
    void setOfflineMapData(std::function<QByteArray()> writeData);
    // The offline map's data is written anew when the page next asks for it (its texts follow
    // the window's language), and the map shown is opened again where it stands.
    void reopenOfflineMap();
    // Centres the offline map on the point: at once when it is shown, as it opens when it is
    // opening, and otherwise by opening it there.
    void showOfflineMap(MapPoint centre);
    // Marks the last computed site on the offline map, now and whenever it opens again.
    void markSite(MapPoint site);
    // What the offline map was last asked to show.
    const std::optional<MapPoint>& requestedCentre() const { return centre_; }
    const std::optional<MapPoint>& markedSite() const { return site_; }
    // The offline map is the page shown and has been drawn.
    bool offlineMapShown() const { return offline_ == Offline::Shown; }
    // The address that opens the offline map as it was last seen: its centre, zoom and hazard
    // layer as the page last told them, and the marked site; before any such notice, the address
    // the map was last opened with. Empty before the offline map was ever asked for.
    QString offlineAddress() const;

signals:
    // The page has handled a click and stored the picked point.
    void updateCommands();
    // A double click on the offline map: the picked point is to be calculated.
    void calculateRequested();
    // The offline map has been drawn for the first time since it was opened.
    void offlineMapReady();
    // The offline map has moved, changed its hazard layer or marked a site: offlineAddress()
    // has changed.
    void offlineViewChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Offline {
        Closed,  // another page, or none
        Opening, // navigated to, not yet drawn
        Shown,
    };

    void createView();
    void consoleMessage(const QString& message, bool fromOfflineMap) override;
    void onOfflineMapReady();
    void runOnOfflineMap(const QString& script);

    bool withEngine_;
    std::unique_ptr<MapEngine> engine_;
    QLabel* missingEngine_ = nullptr;
    QUrl lastAddress_;
    // Documents and addresses given before the view exists, in order.
    std::vector<std::variant<QString, QUrl>> pending_;

    std::function<QByteArray()> writeData_;
    Offline offline_ = Offline::Closed;
    std::optional<MapPoint> centre_;
    bool centrePending_ = false; // asked for while the map was opening
    std::optional<MapPoint> site_;
    std::optional<OfflineView> shownView_; // as the page last told it

    void takeOfflineView(const OfflineView& view);
};

} // namespace kev
