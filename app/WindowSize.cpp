#include "app/WindowSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>

namespace kev {

namespace {

// Room for the window manager's frame and title bar.
constexpr QSize kWindowFrame(16, 48);
// The window's size at the opening, where the screen holds it.
constexpr QSize kOpeningSize(1050, 584);
// The chart sheet keeps room for a readable chart, about 600 x 440; the left panel scrolls below
// its height. A screen smaller than this bounds it.
constexpr QSize kSmallestWindow(800, 470);

// Passes every event on, calling its function after each resize.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QObject* watched, std::function<void()> resized)
        : QObject(watched), resized_(std::move(resized)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            resized_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> resized_;
};

} // namespace

void sizeOpeningWindow(QWidget& window) {
    // 1050 x 550 and the rows of the risk category and the MCER curve below Tmax.
    window.resize(kOpeningSize);
    // The left panel scrolls where the window is lower than it, so that the window can be as low
    // as a small screen or a large scale factor needs.
    window.setMinimumSize(kSmallestWindow);
    // Open within the screen's available area, title bar included: at a scale factor of 2 the
    // default size is larger than a 1920 x 1080 screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() - kWindowFrame;
        window.setMinimumSize(window.minimumSize().boundedTo(room));
        window.resize(window.size().boundedTo(room));
    }
}

QWidget* sheetArea(const QTabWidget& pages) {
    return pages.findChild<QStackedWidget*>();
}

QObject* followSheetArea(const QTabWidget& pages, std::function<void()> resized) {
    return new ResizeWatch(sheetArea(pages), std::move(resized));
}

} // namespace kev
