// The "Lokasi" sheet: the address bar with "Go" over the web map, which is the map service's
// pages where the window has a key for it and the offline map otherwise.
#pragma once

#include <QWidget>

#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kev {

class MapBrowser;

class MapSheet : public QWidget {
    Q_OBJECT
public:
    // `online`: the map service's pages; else the offline map, whose address the address bar
    // shows and follows, so that "Go" on it opens the map as it is. `withBrowser` false:
    // navigation is only recorded (tests).
    MapSheet(bool online, bool withBrowser, QWidget* parent = nullptr);

    bool online() const { return online_; }
    // The view the map opens with, at the default site.
    void showOpeningView();
    // A calculation run at the site the boxes name: the map service's page at its address, or
    // the offline map there. A site that names no point leaves the offline map where it is.
    void showSite(std::string_view lonText, std::string_view latText);
    // "Browse": the map service's view of the point, or the offline map there.
    void browse(std::string_view lonText, std::string_view latText);
    // A place chosen from the list: the offline map shows it; the service's page stays where it
    // is.
    void showPlace(double lat, double lon);

    // Shows `address` in the address bar and goes there.
    void showAddress(const QString& address);
    // "Go": opens what the address bar holds, as typed. Enter in the bar does nothing.
    void btnURLClick();

    QLineEdit* edURL = nullptr;
    QPushButton* btnURL = nullptr;
    MapBrowser* WebBrowser1 = nullptr;

protected:
    // A new language: the address bar's texts in it.
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QLabel* addressLabel_ = nullptr;
    bool online_;
};

} // namespace kev
