/*
 * Fills gaps in Qt's font database for the running application, touching a family only when the
 * system lacks it.
 */
#include "render/Fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace kev {

namespace {

// Debian's fonts-wine puts them here, outside the folders fontconfig reads.
constexpr const char* kTahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

} // namespace

void loadBundledFonts() {
    // Regular and bold are looked for separately, so one can load without the other.
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        for (const char* path : kTahomaFiles)
            if (QFile::exists(QString::fromLatin1(path)))
                QFontDatabase::addApplicationFont(QString::fromLatin1(path));

    const QString courier = QStringLiteral("Courier New");
    const QString liberation = QStringLiteral("Liberation Mono");
    // The substitutes are checked first so that a repeated call does not add the same entry again.
    if (!QFontDatabase::hasFamily(courier) && QFontDatabase::hasFamily(liberation) &&
        !QFont::substitutes(courier).contains(liberation, Qt::CaseInsensitive))
        QFont::insertSubstitution(courier, liberation);
}

} // namespace kev
