#include "app/MapEngine.h"

#include <QFile>
#include <QGuiApplication>
#include <QOpenGLContext>

#include <dlfcn.h>

// Qt's own setter of the context all others share with (QtGui exports it; its header is private).
QT_BEGIN_NAMESPACE
void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace kev {

namespace {

// The engine draws its pages in contexts shared with one the application keeps. An application
// asked for that before it is made (Qt::AA_ShareOpenGLContexts) makes the context at its start,
// which on a display costs as much as the rest of the window's start; the window asks for it
// only now, before the engine's library is loaded, the same way. Without that context the engine
// fails to make its own on a display and the program crashes.
void shareGraphicsContexts() {
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

struct Factory {
    CreateMapEngine create = nullptr;
    QString why;
};

Factory findFactory() {
    // A program (a test) that links the module has it already.
    if (void* linked = dlsym(RTLD_DEFAULT, kCreateMapEngineName))
        return {reinterpret_cast<CreateMapEngine>(linked), {}};
    shareGraphicsContexts();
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
