// The web engine behind the map sheet. It lives in a module of its own (app/map/), loaded when the
// sheet first needs its view, so that a start of the window maps no part of the engine: the
// window talks to it only through these two classes, which name nothing of the engine.
#pragma once

#include "location/MapPicking.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace kev {

// What the engine tells the browser it serves.
class MapEngineHost {
public:
    // A line a page logged; `fromOfflineMap`: it came from a script the offline map serves.
    virtual void consoleMessage(const QString& message, bool fromOfflineMap) = 0;

protected:
    ~MapEngineHost() = default;
};

class MapEngine {
public:
    virtual ~MapEngine() = default;
    // The engine's view, a child of the widget the engine was made for.
    virtual QWidget* view() = 0;
    virtual void setUrl(const QUrl& address) = 0;
    virtual void setHtml(const QString& html) = 0;
    // Runs the script in the page's own world.
    virtual void runScript(const QString& script) = 0;
    // Hands the input elements of the document's body, in document order, to `done`; see
    // MapBrowser::readInputs.
    virtual void readInputs(std::function<void(const std::vector<PageInput>&)> done) = 0;
    // The offline map's data script is written by `writeData` when the page next asks for it.
    virtual void setOfflineMapData(std::function<QByteArray()> writeData) = 0;
};

// The module's one entry point, by this name: the engine for a view inside `parent`.
using CreateMapEngine = MapEngine* (*)(QWidget* parent, MapEngineHost& host);
inline constexpr const char* kCreateMapEngineName = "kevCreateMapEngine";
// The module's file, found beside the program (the build tree) or in the program's library
// folder (installed).
inline constexpr const char* kMapModuleFile = "kev2021-map.so";

// The entry point of the module: one already linked into the process, else the module loaded
// from beside the program or from its installed folder. Null, with the loader's reason in
// `why`, when there is none. The module stays loaded.
CreateMapEngine mapEngineFactory(QString* why = nullptr);

} // namespace kev
