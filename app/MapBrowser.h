// The web map on the "Lokasi" sheet: a browser view that the window navigates, that carries the
// embedded map page, and that tells the window when a page has stored a picked point.
#pragma once

#include "location/MapPicking.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <vector>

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

    // Replaces the shown document by this HTML text.
    void loadHtml(const QString& html);

    // Hands the input elements of the current document's body, in document order, to `done`,
    // which is not called when the document is not HTML or has no body. The reading runs apart
    // from the page's own scripts, which can neither see nor change it.
    void readInputs(std::function<void(const std::vector<PageInput>&)> done);

signals:
    // The page has handled a click and stored the picked point.
    void updateCommands();

private:
    QWebEngineView* view_ = nullptr;
    QUrl lastAddress_;
};

} // namespace kev
