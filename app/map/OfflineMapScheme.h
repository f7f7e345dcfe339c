// The offline map page and everything it loads, served by the program under kevmap://map/: the
// page, its script and style and the map library from the program's resources, and the data
// script written from what the program has loaded. Nothing of it comes from the network.
#pragma once

#include "app/OfflineMapData.h"

#include <QByteArray>
#include <QWebEngineUrlSchemeHandler>

#include <functional>

namespace kev {

// Makes the scheme known to the web engine, once. It must run before the engine's first profile
// is made (the engine fixes its schemes then); the map module runs it before it makes its first
// view, so the window need not load the engine before its application object.
void registerOfflineMapScheme();

class OfflineMapScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit OfflineMapScheme(QObject* parent = nullptr);

    // `writeData` writes the data script; it is called when the page next asks for it.
    void setDataWriter(std::function<QByteArray()> writeData);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    std::function<QByteArray()> writeData_;
    QByteArray data_; // the data script, once written
    // Counts the data scripts written: the page asks for "data.js?<n>", so that the engine's
    // cache never hands it an older one.
    int dataEdition_ = 0;
};

} // namespace kev
