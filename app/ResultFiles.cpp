#include "ResultFiles.h"

#include "data/FileIO.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

namespace kev {

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes, QString& error) {
    std::string systemError;
    if (writeOutputFile(QFile::encodeName(path).toStdString(),
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                        systemError) == WriteStatus::Written)
        return true;
    error = QString::fromLocal8Bit(systemError);
    return false;
}

} // namespace

bool writeReportFile(const QString& path, const QString& text, QString& error) {
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return writeBytes(path, crlf.toLatin1(), error);
}

bool writeChartFile(const QString& path, const QImage& image, QString& error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char* format = "PNG";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        format = "JPG";
    else if (suffix == QLatin1String("bmp"))
        format = "BMP";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        error = path + QStringLiteral(": ") + writer.errorString();
        return false;
    }
    return writeBytes(path, bytes, error);
}

} // namespace kev
