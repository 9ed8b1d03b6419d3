#include "platform/views/SharedGlContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QtGui/private/qopenglcontext_p.h>

namespace {

QOpenGLContext *made = nullptr;

// Before the platform that made it goes.
void forget()
{
    qt_gl_set_global_share_context(nullptr);
    delete made;
    made = nullptr;
}

}  // namespace

void SharedGlContext::prepare()
{
    if (QOpenGLContext::globalShareContext())
        return;
    made = new QOpenGLContext;
    // One that cannot be made stays invalid: the web engine then draws without the GPU.
    made->create();
    qt_gl_set_global_share_context(made);
    qAddPostRoutine(forget);
}
