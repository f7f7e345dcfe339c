// Ends a benchmark's start-up process the moment the window it watches is exposed, or, "free",
// once the event loop is free after that: two zero-timer round trips in a row answered after the
// first exposure, so that whatever the start-up queued for then has run.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <utility>

namespace kev::bench {

class ExitOnExposure : public QObject {
public:
    explicit ExitOnExposure(bool awaitFreeLoop) : awaitFreeLoop_(awaitFreeLoop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        if (!awaitFreeLoop_)
            std::_Exit(0);
        if (!std::exchange(exposed_, true))
            QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, [] { std::_Exit(0); }); });
        return false;
    }

private:
    bool awaitFreeLoop_;
    bool exposed_ = false;
};

} // namespace kev::bench
