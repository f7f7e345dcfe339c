#include "app/map/OfflineMapScheme.h"

#include "location/MapAddress.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <utility>

namespace kev {

namespace {

// The files of the page, below this folder of the program's resources.
const QString kResourceRoot = QStringLiteral(":/map");
// The one file that is written rather than carried.
const QString kDataPath = QStringLiteral("/offline/data.js");

QByteArray latin1(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The type of a file the page loads; empty for any other kind of file, which is not served.
QByteArray mimeType(const QString& path) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".css", "text/css"},
        {".png", "image/png"},
    };
    for (const auto& [suffix, type] : kTypes)
        if (path.endsWith(QLatin1String(suffix)))
            return type;
    return {};
}

void reply(QWebEngineUrlRequestJob* job, const QByteArray& type, const QByteArray& content) {
    auto* buffer = new QBuffer(job);
    buffer->setData(content);
    job->reply(type, buffer);
}

} // namespace

void registerOfflineMapScheme() {
    // Once: the engine warns of a scheme registered again.
    if (!QWebEngineUrlScheme::schemeByName(offlineMapSchemeName()).name().isEmpty())
        return;
    QWebEngineUrlScheme scheme(offlineMapSchemeName());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure, so that its pages may load the online tiles over HTTPS. Not a local scheme: the
    // engine would refuse its pages every remote address, the tiles among them; the page's own
    // content security policy allows no other.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

OfflineMapScheme::OfflineMapScheme(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

void OfflineMapScheme::setDataWriter(std::function<QByteArray()> writeData) {
    writeData_ = std::move(writeData);
    data_.clear();
    ++dataEdition_;
}

void OfflineMapScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    const QString path = url.path();
    if (url.host() != latin1(kOfflineMapHost) || job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (path == kDataPath) {
        if (data_.isEmpty() && writeData_)
            data_ = writeData_();
        reply(job, "text/javascript", data_);
        return;
    }
    // Only the page's own files: a clean path below the root, of a kind the page loads.
    const QByteArray type = mimeType(path);
    QFile file(kResourceRoot + path);
    if (type.isEmpty() || !path.startsWith('/') || QDir::cleanPath(path) != path ||
        !file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QByteArray content = file.readAll();
    // The page's data script by its edition: written anew, it is never taken from a cache.
    if (path == QStringLiteral("/offline/index.html"))
        content.replace("src=\"data.js\"",
                        "src=\"data.js?" + QByteArray::number(dataEdition_) + '"');
    reply(job, type, content);
}

} // namespace kev
