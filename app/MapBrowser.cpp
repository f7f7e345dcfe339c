#include "MapBrowser.h"

#include "location/MapPage.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWindow>
#include <utility>

namespace kev {

namespace {

// A page that passes on the one notice the map page logs; every other console line is dropped.
class NotifyingPage : public QWebEnginePage {
public:
    NotifyingPage(MapBrowser* browser) : QWebEnginePage(browser), browser_(browser) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        if (message == QLatin1String(kUpdateCommandsNotice.data(),
                                     static_cast<qsizetype>(kUpdateCommandsNotice.size())))
            emit browser_->updateCommands();
    }

private:
    MapBrowser* browser_;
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

} // namespace

MapBrowser::MapBrowser(bool withEngine, QWidget* parent)
    : QWidget(parent), withEngine_(withEngine) {
    setObjectName(QStringLiteral("WebBrowser1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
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
    if (view_)
        view_->setUrl(address);
    else if (withEngine_)
        pending_.emplace_back(address);
    if (!view_ && window()->isVisible())
        createViewOnceExposed();
}

// The view takes a third of a second to create: a window on its way to the screen gets there
// first, and the view follows as soon as it is.
void MapBrowser::createViewOnceExposed() {
    QWindow* shown = window()->windowHandle();
    if (!shown || shown->isExposed()) {
        createView();
        return;
    }
    if (!std::exchange(awaitingExposure_, true))
        shown->installEventFilter(this);
}

bool MapBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (awaitingExposure_ && event->type() == QEvent::Expose &&
        static_cast<QWindow*>(watched)->isExposed()) {
        awaitingExposure_ = false;
        watched->removeEventFilter(this);
        // After the exposure has been painted.
        QTimer::singleShot(0, this, &MapBrowser::createView);
    }
    return QWidget::eventFilter(watched, event);
}

void MapBrowser::loadHtml(const QString& html) {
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
                        {pair[0].toLatin1().toStdString(), pair[1].toLatin1().toStdString()});
            }
            done(inputs);
        });
}

} // namespace kev
