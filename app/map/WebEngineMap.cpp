// The map module: the web engine's view of the map sheet, its page and the kevmap:// scheme,
// made through the one entry point the window looks up when the sheet first needs its view.

#include "app/MapEngine.h"
#include "app/map/OfflineMapScheme.h"
#include "data/Version.h"

#include <QDesktopServices>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <utility>

namespace kev {

namespace {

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

// A page that hands the lines the map pages log to the browser, saying whether they came from
// the offline map's own scripts.
class NotifyingPage : public QWebEnginePage {
public:
    NotifyingPage(MapEngineHost& host, QObject* parent)
        : QWebEnginePage(parent), host_(host), tileAgent_(this) {
        setUrlRequestInterceptor(&tileAgent_);
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString& source) override {
        host_.consoleMessage(message, isOfflineMap(QUrl(source)));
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
    MapEngineHost& host_;
    TileUserAgent tileAgent_;
};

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

class WebEngineMap : public MapEngine {
public:
    WebEngineMap(QWidget* parent, MapEngineHost& host)
        : view_(new QWebEngineView(parent)), scheme_(new OfflineMapScheme(view_)) {
        view_->setPage(new NotifyingPage(host, view_));
        // One handler serves the profile: that of the browser whose view was made last (the
        // program has one).
        QWebEngineProfile* profile = view_->page()->profile();
        profile->removeUrlScheme(offlineMapSchemeName());
        profile->installUrlSchemeHandler(offlineMapSchemeName(), scheme_);
    }

    ~WebEngineMap() override {
        // Another browser's handler may serve the profile by now; that one stays.
        if (view_ && view_->page()->profile()->urlSchemeHandler(offlineMapSchemeName()) == scheme_)
            view_->page()->profile()->removeUrlSchemeHandler(scheme_);
    }

    QWidget* view() override { return view_; }
    void setUrl(const QUrl& address) override { view_->setUrl(address); }
    void setHtml(const QString& html) override { view_->setHtml(html); }
    void runScript(const QString& script) override {
        view_->page()->runJavaScript(script, QWebEngineScript::MainWorld);
    }

    void readInputs(std::function<void(const std::vector<PageInput>&)> done) override {
        QPointer<QWebEngineView> alive(view_);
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

    void setOfflineMapData(std::function<QByteArray()> writeData) override {
        scheme_->setDataWriter(std::move(writeData));
    }

private:
    QPointer<QWebEngineView> view_;
    OfflineMapScheme* scheme_;
};

} // namespace

} // namespace kev

extern "C" kev::MapEngine* kevCreateMapEngine(QWidget* parent, kev::MapEngineHost& host) {
    // Before the engine's first profile, which fixes the schemes it knows.
    kev::registerOfflineMapScheme();
    return new kev::WebEngineMap(parent, host);
}
