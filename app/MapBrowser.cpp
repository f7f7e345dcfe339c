#include "app/MapBrowser.h"

#include "app/OfflineMapScheme.h"
#include "data/Format.h"
#include "data/Version.h"
#include "location/MapPage.h"

#include <QDesktopServices>
#include <QPointer>
#include <QQuickWidget>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <utility>

namespace kev {

namespace {

// What the offline map logs besides the update notice.
const QString kCalculateNotice = QStringLiteral("kev:calculate");
const QString kMapReadyNotice = QStringLiteral("kev:map-ready");

// The host of the OpenStreetMap tiles that the offline map may show.
const QString kTileHost = QStringLiteral("tile.openstreetmap.org");

bool isOfflineMap(const QUrl& address) {
    return address.scheme() == QLatin1String(offlineMapSchemeName());
}

// Tile servers ask to be told which program fetches their tiles.
class TileUserAgent : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (info.requestUrl().host() == kTileHost)
            info.setHttpHeader("User-Agent",
                               QByteArray(kProgramName) + '/' + kVersion +
                                   " (desktop program for seismic design spectra in Indonesia)");
    }
};

} // namespace

// A page that passes on the notices the map pages log; every other console line is dropped.
// The offline map's own notices count only from its own scripts.
class NotifyingPage : public QWebEnginePage {
public:
    NotifyingPage(MapBrowser* browser)
        : QWebEnginePage(browser), browser_(browser), tileAgent_(this) {
        setUrlRequestInterceptor(&tileAgent_);
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString& source) override {
        if (message == QLatin1String(kUpdateCommandsNotice.data(),
                                     static_cast<qsizetype>(kUpdateCommandsNotice.size())))
            emit browser_->updateCommands();
        else if (!isOfflineMap(QUrl(source)))
            return;
        else if (message == kCalculateNotice)
            emit browser_->calculateRequested();
        else if (const auto view = readViewNotice(message.toStdString()))
            browser_->takeOfflineView(*view);
        else if (message == kMapReadyNotice)
            emit browser_->offlineMapReady();
    }

    // A link on the offline map (the attribution's) opens in the desktop's browser, so that the
    // map stays on the sheet.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (type == NavigationTypeLinkClicked && isOfflineMap(this->url())) {
            if (url.scheme() == QLatin1String("https"))
                QDesktopServices::openUrl(url);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    MapBrowser* browser_;
    TileUserAgent tileAgent_;
};

namespace {

constexpr const char* kReadInputsScript = R"js(
(function () {
    if (!(document instanceof HTMLDocument) || !document.body)
        return null;
    var inputs = document.body.getElementsByTagName("input");
    var found = [];
    for (var i = 0; i < inputs.length; ++i)
        found.push([String(inputs[i].id), inputs[i].value == null ? "" : String(inputs[i].value)]);
    return found;
})()
)js";

QString pointArguments(MapPoint point) {
    return QString::fromStdString(formatShortest(point.lat) + ", " + formatShortest(point.lon));
}

} // namespace

MapBrowser::MapBrowser(bool withEngine, QWidget* parent)
    : QWidget(parent), withEngine_(withEngine), scheme_(new OfflineMapScheme(this)) {
    setObjectName(QStringLiteral("WebBrowser1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The engine's view is a Qt Quick widget, drawn into a texture; a window that meets the first
    // such child once it is on screen is made anew, and goes black for a moment after the start.
    // A hidden one, which loads nothing, has the window made for them from its start.
    if (withEngine_)
        (new QQuickWidget(this))->hide();
    connect(this, &MapBrowser::offlineMapReady, this, &MapBrowser::onOfflineMapReady);
}

MapBrowser::~MapBrowser() {
    // Another browser's handler may serve the profile by now; that one stays.
    if (view_ && view_->page()->profile()->urlSchemeHandler(offlineMapSchemeName()) == scheme_)
        view_->page()->profile()->removeUrlSchemeHandler(scheme_);
}

QWebEngineView* MapBrowser::view() {
    createView();
    return view_;
}

void MapBrowser::createView() {
    if (view_ || !withEngine_)
        return;
    view_ = new QWebEngineView(this);
    view_->setPage(new NotifyingPage(this));
    installOfflineMapScheme();
    layout()->addWidget(view_);
    for (const auto& step : std::exchange(pending_, {})) {
        if (const auto* html = std::get_if<QString>(&step))
            view_->setHtml(*html);
        else
            view_->setUrl(std::get<QUrl>(step));
    }
}

void MapBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    createView();
}

void MapBrowser::navigate(const QUrl& address) {
    lastAddress_ = address;
    offline_ = isOfflineMap(address) ? Offline::Opening : Offline::Closed;
    centrePending_ = false;
    if (view_)
        view_->setUrl(address);
    else if (withEngine_)
        pending_.emplace_back(address);
}

void MapBrowser::loadHtml(const QString& html) {
    offline_ = Offline::Closed;
    if (view_)
        view_->setHtml(html);
    else if (withEngine_)
        pending_.emplace_back(html);
}

void MapBrowser::readInputs(std::function<void(const std::vector<PageInput>&)> done) {
    if (!view_)
        return;
    QPointer<MapBrowser> alive(this);
    view_->page()->runJavaScript(
        QString::fromLatin1(kReadInputsScript), QWebEngineScript::ApplicationWorld,
        [alive, done = std::move(done)](const QVariant& result) {
            if (!alive || result.isNull() || result.typeId() != QMetaType::QVariantList)
                return;
            std::vector<PageInput> inputs;
            for (const QVariant& item : result.toList()) {
                const QStringList pair = item.toStringList();
                if (pair.size() == 2)
                    inputs.push_back(
                        {pair[0].toUtf8().toStdString(), pair[1].toUtf8().toStdString()});
            }
            done(inputs);
        });
}

void MapBrowser::setOfflineMapData(std::function<QByteArray()> writeData) {
    scheme_->setDataWriter(std::move(writeData));
}

void MapBrowser::installOfflineMapScheme() {
    // One handler serves the profile: that of the browser whose view was made last (the program
    // has one).
    QWebEngineProfile* profile = view_->page()->profile();
    profile->removeUrlScheme(offlineMapSchemeName());
    profile->installUrlSchemeHandler(offlineMapSchemeName(), scheme_);
}

void MapBrowser::showOfflineMap(MapPoint centre) {
    centre_ = centre;
    switch (offline_) {
    case Offline::Shown:
        runOnOfflineMap(QStringLiteral("kevMap.centreOn(%1)").arg(pointArguments(centre)));
        break;
    case Offline::Opening:
        centrePending_ = true;
        break;
    case Offline::Closed:
        // Opened again, the map keeps the zoom and hazard layer it was left with.
        navigate(QUrl(QString::fromStdString(offlineMapAddress(
            centre, shownView_ ? std::max(shownView_->zoom, kSiteZoom) : kSiteZoom, site_,
            shownView_ ? shownView_->hazard : std::string()))));
        break;
    }
}

void MapBrowser::takeOfflineView(const OfflineView& view) {
    shownView_ = view;
    emit offlineViewChanged();
}

QString MapBrowser::offlineAddress() const {
    if (shownView_)
        return QString::fromStdString(
            offlineMapAddress(shownView_->centre, shownView_->zoom, site_, shownView_->hazard));
    return isOfflineMap(lastAddress_) ? lastAddress_.toString() : QString();
}

void MapBrowser::markSite(MapPoint site) {
    site_ = site;
    if (shownView_)
        emit offlineViewChanged();
    if (offline_ == Offline::Shown)
        runOnOfflineMap(QStringLiteral("kevMap.markSite(%1)").arg(pointArguments(site)));
}

void MapBrowser::onOfflineMapReady() {
    if (offline_ != Offline::Opening)
        return;
    offline_ = Offline::Shown;
    if (centrePending_ && centre_)
        showOfflineMap(*centre_);
    centrePending_ = false;
    if (site_)
        markSite(*site_);
}

void MapBrowser::runOnOfflineMap(const QString& script) {
    if (view_)
        view_->page()->runJavaScript(script, QWebEngineScript::MainWorld);
}

} // namespace kev
