#include "Popover/SharedOpenGLContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>

#include "Util/Log.h"

QT_BEGIN_NAMESPACE
// Qt GUI exports these without a public header; the web engine reads the context through them.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

QOpenGLContext* made = nullptr;

void dropSharedContext() {
    if (qt_gl_global_share_context() == made) qt_gl_set_global_share_context(nullptr);
    delete made;
    made = nullptr;
}

}  // namespace

void ensureSharedOpenGLContext() {
    if (qt_gl_global_share_context() != nullptr) return;
    made = new QOpenGLContext;
    made->setFormat(QSurfaceFormat::defaultFormat());
    // Set even when it fails to start: the web engine asks it whether it is valid, and
    // without any context it ends the process instead of drawing without OpenGL.
    if (!made->create()) logWarning(QStringLiteral("No OpenGL context for web pages; they are drawn without it."));
    qt_gl_set_global_share_context(made);
    // Goes when the application does, after the web engine.
    qAddPostRoutine(dropSharedContext);
    // Widgets that draw with OpenGL (the web engine's among them) read this to share the context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
