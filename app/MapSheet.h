// The "Lokasi" sheet: the address bar with "Go" over the web map.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kev {

class MapBrowser;

class MapSheet : public QWidget {
    Q_OBJECT
public:
    // `withBrowser` false: navigation is only recorded (tests).
    MapSheet(const QString& startAddress, bool withBrowser, QWidget* parent = nullptr);

    // Shows `address` in the address bar and goes there.
    void showAddress(const QString& address);
    // "Go": opens what the address bar holds, as typed. Enter in the bar does nothing.
    void btnURLClick();

    QLineEdit* edURL = nullptr;
    QPushButton* btnURL = nullptr;
    MapBrowser* WebBrowser1 = nullptr;
};

} // namespace kev
