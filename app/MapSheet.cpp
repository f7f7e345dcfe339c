/*
 * Lays an address bar over the map browser and sends each request for a place down one of two
 * routes, chosen for good when the sheet is made. Online, texts or coordinates become a web
 * address that the browser loads. Offline, they become a map point handed to showOfflineMap, and
 * the bar is rewritten from the browser whenever that view changes. A text pair that yields no
 * point is dropped offline, and the map stays put.
 */
#include "app/MapSheet.h"

#include "app/MapBrowser.h"
#include "location/MapAddress.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kev {

namespace {

// The view the map opens with.
const QString kDefaultMapAddress =
    QString::fromStdString(mapViewAddress(kOpeningSiteLat, kOpeningSiteLon));
// Dereferenced without a test, so the opening site's texts must name a point. Longitude comes
// first here, latitude first in mapViewAddress above.
const MapPoint kDefaultView = *boxesMapPoint(kOpeningSiteLon, kOpeningSiteLat);

} // namespace

MapSheet::MapSheet(bool online, bool withBrowser, QWidget* parent)
    : QWidget(parent), online_(online) {
    setObjectName(QStringLiteral("TabLokasi"));
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("Panel1"));
    // The 4 pixel margins above and below leave 31 - 4 - 4 = 23 pixels for the box and button.
    bar->setFixedHeight(31);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(10, 4, 6, 4);
    addressLabel_ = new QLabel;
    addressLabel_->setObjectName(QStringLiteral("Label4"));
    edURL = new QLineEdit(
        online ? kDefaultMapAddress
               : QString::fromStdString(offlineMapAddress(kDefaultView, kSiteZoom, std::nullopt)));
    edURL->setObjectName(QStringLiteral("edURL"));
    btnURL = new QPushButton;
    btnURL->setObjectName(QStringLiteral("btnURL"));
    // The buddy makes the label's "&" shortcut put the cursor in the address box.
    addressLabel_->setBuddy(edURL);
    // Must follow the making of the label and button, whose texts it sets.
    retranslate();
    barLayout->addWidget(addressLabel_);
    barLayout->addWidget(edURL, 1);
    barLayout->addWidget(btnURL);

    WebBrowser1 = new MapBrowser(withBrowser);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(WebBrowser1);
    connect(btnURL, &QPushButton::clicked, this, &MapSheet::btnURLClick);
    if (!online)
        connect(WebBrowser1, &MapBrowser::offlineViewChanged, this,
                [this] { edURL->setText(WebBrowser1->offlineAddress()); });
}

void MapSheet::retranslate() {
    addressLabel_->setText(tr("&Alamat"));
    btnURL->setText(tr("&Buka"));
    // The "&" only marks the shortcut and is not drawn, so it is left out of the measured width:
    // "&Buka" is measured as "Buka", plus 16 pixels.
    const QString shown = QString(btnURL->text()).remove(u'&');
    btnURL->setFixedWidth(btnURL->fontMetrics().horizontalAdvance(shown) + 16);
}

void MapSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The offline map's texts come with its data: opened again where it stands.
        if (!online_)
            WebBrowser1->reopenOfflineMap();
    }
    QWidget::changeEvent(event);
}

void MapSheet::showOpeningView() {
    if (online_)
        WebBrowser1->navigate(QUrl(kDefaultMapAddress));
    else
        WebBrowser1->showOfflineMap(kDefaultView);
}

// Online this also rewrites the address bar, through showAddress; browse leaves the bar's text as
// it was.
void MapSheet::showSite(std::string_view lonText, std::string_view latText) {
    if (online_)
        showAddress(QString::fromStdString(siteMapAddress(lonText, latText)));
    else if (const auto site = siteMapPoint(lonText, latText))
        WebBrowser1->showOfflineMap(*site);
}

// The two helpers take the pair in opposite orders. Both are strings, so the compiler would not
// notice a swap.
void MapSheet::browse(std::string_view lonText, std::string_view latText) {
    if (online_)
        WebBrowser1->navigate(QUrl(QString::fromStdString(mapViewAddress(latText, lonText))));
    else if (const auto point = boxesMapPoint(lonText, latText))
        WebBrowser1->showOfflineMap(*point);
}

void MapSheet::showPlace(double lat, double lon) {
    if (!online_)
        WebBrowser1->showOfflineMap({lat, lon});
}

void MapSheet::showAddress(const QString& address) {
    edURL->setText(address);
    WebBrowser1->navigate(QUrl(address));
}

void MapSheet::btnURLClick() {
    WebBrowser1->navigate(QUrl(edURL->text(), QUrl::TolerantMode));
}

} // namespace kev
