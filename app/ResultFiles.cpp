#include "ResultFiles.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace kev {

bool writeReportFile(const QString& path, const QString& text, QString& error) {
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(crlf.toLatin1()) < 0 || !file.commit()) {
        error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

bool writeChartFile(const QString& path, const QImage& image, QString& error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char* format = "PNG";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        format = "JPG";
    else if (suffix == QLatin1String("bmp"))
        format = "BMP";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QImageWriter writer(&file, format);
    if (!writer.write(image) || !file.commit()) {
        error = path + QStringLiteral(": ") +
                (writer.error() != QImageWriter::UnknownError ? writer.errorString()
                                                              : file.errorString());
        return false;
    }
    return true;
}

} // namespace kev
