/*
 * Holds a map engine that is created late and keeps what was asked of it until then. navigate()
 * and loadHtml() go to the engine, or into pending_, which createView() replays. For the offline
 * map, offline_ goes from Closed to Opening in navigate() and to Shown on the page's ready notice;
 * scripts that centre or mark are sent only when it is Shown, and requests made earlier are
 * remembered and carried out by onOfflineMapReady(). The page answers through consoleMessage(),
 * which turns its notices into signals and the stored view.
 */
#include "app/MapBrowser.h"

#include "app/OfflineMapData.h"
#include "data/Format.h"
#include "location/MapPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace kev {

namespace {

// What the offline map logs besides the update notice.
const QString kCalculateNotice = QStringLiteral("kev:calculate");
const QString kMapReadyNotice = QStringLiteral("kev:map-ready");

bool isOfflineMap(const QUrl& address) {
    return address.scheme() == QLatin1String(offlineMapSchemeName());
}

} // namespace

namespace {

QString pointArguments(MapPoint point) {
    return QString::fromStdString(formatShortest(point.lat) + ", " + formatShortest(point.lon));
}

} // namespace

MapBrowser::MapBrowser(bool withEngine, QWidget* parent)
    : QWidget(parent), withEngine_(withEngine) {
    setObjectName(QStringLiteral("WebBrowser1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Connected here, before anyone outside can connect, so that for directly connected receivers
    // offline_ is already Shown when they hear the signal.
    connect(this, &MapBrowser::offlineMapReady, this, &MapBrowser::onOfflineMapReady);
}

// The engine and its view go before the widgets it lives in.
MapBrowser::~MapBrowser() = default;

QWidget* MapBrowser::view() {
    createView();
    return engine_ ? engine_->view() : nullptr;
}

void MapBrowser::createView() {
    if (engine_ || missingEngine_ || !withEngine_)
        return;
    QString why;
    const CreateMapEngine create = mapEngineFactory(&why);
    if (!create) {
        missingEngine_ =
            new QLabel(tr("Peta tidak dapat ditampilkan: modulnya (%1) tidak ditemukan atau tidak "
                          "termuat.\n%2")
                           .arg(QLatin1String(kMapModuleFile), why),
                       this);
        missingEngine_->setObjectName(QStringLiteral("MapModuleMissing"));
        missingEngine_->setWordWrap(true);
        missingEngine_->setAlignment(Qt::AlignCenter);
        layout()->addWidget(missingEngine_);
        // Nothing will replay these; with missingEngine_ set, later navigations are not queued
        // either.
        pending_.clear();
        return;
    }
    engine_.reset(create(this, *this));
    // Given before the replay below, since a queued address may open the offline map, which asks
    // for this data.
    if (writeData_)
        engine_->setOfflineMapData(writeData_);
    layout()->addWidget(engine_->view());
    // The exchange leaves pending_ empty before the first step runs, so the loop walks a list of
    // its own.
    for (const auto& step : std::exchange(pending_, {})) {
        if (const auto* html = std::get_if<QString>(&step))
            engine_->setHtml(*html);
        else
            engine_->setUrl(std::get<QUrl>(step));
    }
}

// The map pages' notices; every other console line is dropped. The offline map's own notices
// count only from its own scripts.
void MapBrowser::consoleMessage(const QString& message, bool fromOfflineMap) {
    if (message == QLatin1String(kUpdateCommandsNotice.data(),
                                 static_cast<qsizetype>(kUpdateCommandsNotice.size())))
        emit updateCommands();
    else if (!fromOfflineMap)
        return;
    else if (message == kCalculateNotice)
        emit calculateRequested();
    else if (const auto view = readViewNotice(message.toStdString()))
        takeOfflineView(*view);
    else if (message == kMapReadyNotice)
        emit offlineMapReady();
}

void MapBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    createView();
}

void MapBrowser::navigate(const QUrl& address) {
    lastAddress_ = address;
    offline_ = isOfflineMap(address) ? Offline::Opening : Offline::Closed;
    // A centre still waiting belonged to the page being left; the new address stands on its own.
    centrePending_ = false;
    if (engine_)
        engine_->setUrl(address);
    else if (withEngine_ && !missingEngine_)
        pending_.emplace_back(address);
}

void MapBrowser::loadHtml(const QString& html) {
    offline_ = Offline::Closed;
    if (engine_)
        engine_->setHtml(html);
    else if (withEngine_ && !missingEngine_)
        pending_.emplace_back(html);
}

void MapBrowser::readInputs(std::function<void(const std::vector<PageInput>&)> done) {
    if (engine_)
        engine_->readInputs(std::move(done));
}

void MapBrowser::reopenOfflineMap() {
    if (engine_ && writeData_)
        engine_->setOfflineMapData(writeData_);
    if (offline_ == Offline::Shown)
        navigate(QUrl(offlineAddress()));
}

void MapBrowser::setOfflineMapData(std::function<QByteArray()> writeData) {
    writeData_ = std::move(writeData);
    if (engine_)
        engine_->setOfflineMapData(writeData_);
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
    // The zoom kept is at least kSiteZoom: a map left further out comes in to it, a closer one
    // stays.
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

// The page's last told view wins, even after another page was opened, so the map can be taken up
// where it was left. Before any such view only the last address can tell, and only if it was the
// offline map's.
QString MapBrowser::offlineAddress() const {
    if (shownView_)
        return QString::fromStdString(
            offlineMapAddress(shownView_->centre, shownView_->zoom, site_, shownView_->hazard));
    return isOfflineMap(lastAddress_) ? lastAddress_.toString() : QString();
}

void MapBrowser::markSite(MapPoint site) {
    site_ = site;
    // The site is part of offlineAddress() only once a view was told, so before that nothing has
    // changed.
    if (shownView_)
        emit offlineViewChanged();
    if (offline_ == Offline::Shown)
        runOnOfflineMap(QStringLiteral("kevMap.markSite(%1)").arg(pointArguments(site)));
}

void MapBrowser::onOfflineMapReady() {
    // A ready notice counts only while the map is opening; a repeated one, or one after leaving
    // the map, changes nothing.
    if (offline_ != Offline::Opening)
        return;
    // Set first: showOfflineMap() and markSite() run their scripts only when the map is Shown, and
    // while Opening the centre would merely be put off again.
    offline_ = Offline::Shown;
    if (centrePending_ && centre_)
        showOfflineMap(*centre_);
    centrePending_ = false;
    // Covers a site marked after the map's address was made, which that address does not carry.
    if (site_)
        markSite(*site_);
}

void MapBrowser::runOnOfflineMap(const QString& script) {
    if (engine_)
        engine_->runScript(script);
}

} // namespace kev
