// The web map on the "Lokasi" sheet: a browser view that the window navigates, that carries the
// embedded map page, and that tells the window when a page has stored a picked point.
#pragma once

#include "location/MapPicking.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <variant>
#include <vector>

class QWebEngineView;

namespace kev {

class MapBrowser : public QWidget {
    Q_OBJECT
public:
    // Without the engine (tests, machines without a display) navigation is only recorded.
    // With it, the engine's view, which takes most of the window's start-up, is created when the
    // sheet is first shown, or when the window navigates once it is on screen (right after its
    // first exposure, when it navigates before); what was loaded and navigated before then
    // happens on the view as it is created, in the same order.
    MapBrowser(bool withEngine, QWidget* parent = nullptr);

    void navigate(const QUrl& address);
    const QUrl& lastAddress() const { return lastAddress_; }
    // The engine's view, created now if it is not yet; null without the engine.
    QWebEngineView* view();

    // Replaces the shown document by this HTML text.
    void loadHtml(const QString& html);

    // Hands the input elements of the current document's body, in document order, to `done`,
    // which is not called when the document is not HTML or has no body. The reading runs apart
    // from the page's own scripts, which can neither see nor change it.
    void readInputs(std::function<void(const std::vector<PageInput>&)> done);

signals:
    // The page has handled a click and stored the picked point.
    void updateCommands();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createView();
    void createViewOnceExposed();

    bool withEngine_;
    bool awaitingExposure_ = false;
    QWebEngineView* view_ = nullptr;
    QUrl lastAddress_;
    // Documents and addresses given before the view exists, in order.
    std::vector<std::variant<QString, QUrl>> pending_;
};

} // namespace kev
