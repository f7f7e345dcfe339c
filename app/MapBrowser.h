// The web map on the "Lokasi" sheet: a browser view that the window navigates.
#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineView;

namespace kev {

class MapBrowser : public QWidget {
    Q_OBJECT
public:
    // Without the engine (tests, machines without a display) navigation is only recorded.
    MapBrowser(bool withEngine, QWidget* parent = nullptr);

    void navigate(const QUrl& address);
    const QUrl& lastAddress() const { return lastAddress_; }
    QWebEngineView* view() const { return view_; }

private:
    QWebEngineView* view_ = nullptr;
    QUrl lastAddress_;
};

} // namespace kev
