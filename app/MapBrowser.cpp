#include "MapBrowser.h"

#include <QVBoxLayout>
#include <QWebEngineView>

namespace kev {

MapBrowser::MapBrowser(bool withEngine, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WebBrowser1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (withEngine) {
        view_ = new QWebEngineView(this);
        layout->addWidget(view_);
    }
}

void MapBrowser::navigate(const QUrl& address) {
    lastAddress_ = address;
    if (view_)
        view_->setUrl(address);
}

} // namespace kev
