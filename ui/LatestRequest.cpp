/*
 * Tracks the latest request through a guarded pointer to its context object, so destroying the
 * context is what cancels the request.
 */
#include "ui/LatestRequest.h"

QPointer<QObject> LatestRequest::start()
{
    delete m_latest.data();
    m_latest = new QObject(m_owner);
    return m_latest;
}

void LatestRequest::finish(QObject *context)
{
    // Cleared at once, while the object itself lives until the event loop deletes it.
    if (m_latest == context)
        m_latest = nullptr;
    context->deleteLater();
}
