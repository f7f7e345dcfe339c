/*
 * Builds an address bar above a map browser and sends addresses to it. Navigation starts either
 * from showAddress, which also rewrites the bar, or from the button, which reads the bar's current
 * text. The start address given to the constructor only fills the bar; nothing is loaded until one
 * of these runs.
 */
#include "app/MapSheet.h"

#include "app/MapBrowser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kev {

MapSheet::MapSheet(const QString& startAddress, bool withBrowser, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TabLokasi"));
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFixedHeight(31);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(10, 4, 6, 4);
    auto* label = new QLabel(QStringLiteral("Address"));
    label->setObjectName(QStringLiteral("Label4"));
    edURL = new QLineEdit(startAddress);
    edURL->setObjectName(QStringLiteral("edURL"));
    btnURL = new QPushButton(QStringLiteral("Go"));
    btnURL->setObjectName(QStringLiteral("btnURL"));
    // Follows the caption's width in the current font, with 16 pixels to spare.
    btnURL->setFixedWidth(btnURL->fontMetrics().horizontalAdvance(btnURL->text()) + 16);
    barLayout->addWidget(label);
    barLayout->addWidget(edURL, 1);
    barLayout->addWidget(btnURL);

    // Made without a parent, like the bar; adding them to the sheet's layout makes the sheet their
    // owner.
    WebBrowser1 = new MapBrowser(withBrowser);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(WebBrowser1);
    connect(btnURL, &QPushButton::clicked, this, &MapSheet::btnURLClick);
}

void MapSheet::showAddress(const QString& address) {
    edURL->setText(address);
    WebBrowser1->navigate(QUrl(address));
}

void MapSheet::btnURLClick() {
    WebBrowser1->navigate(QUrl(edURL->text(), QUrl::TolerantMode));
}

} // namespace kev
