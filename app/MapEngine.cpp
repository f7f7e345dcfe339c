#include "app/MapEngine.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

namespace kev {

namespace {

struct Factory {
    CreateMapEngine create = nullptr;
    QString why;
};

Factory findFactory() {
    // A program (a test) that links the module has it already.
    if (void* linked = dlsym(RTLD_DEFAULT, kCreateMapEngineName))
        return {reinterpret_cast<CreateMapEngine>(linked), {}};
    const QString programDir = QCoreApplication::applicationDirPath();
    Factory found;
    for (const QString& dir :
         {programDir, programDir + QLatin1Char('/') + QStringLiteral(KEV_MAP_MODULE_DIR)}) {
        const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + kMapModuleFile);
        void* module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            found.why += QString::fromLocal8Bit(dlerror()) + QLatin1Char('\n');
            continue;
        }
        if (void* create = dlsym(module, kCreateMapEngineName))
            return {reinterpret_cast<CreateMapEngine>(create), {}};
        found.why += QString::fromLocal8Bit(path) + QStringLiteral(": no entry point\n");
    }
    return found;
}

} // namespace

CreateMapEngine mapEngineFactory(QString* why) {
    static const Factory factory = findFactory();
    if (why)
        *why = factory.why.trimmed();
    return factory.create;
}

} // namespace kev
