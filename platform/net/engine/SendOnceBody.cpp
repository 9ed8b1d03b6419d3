/*
 * Serves a request body from memory, reading on from the current position and refusing any seek
 * that would move it.
 */
#include "platform/net/engine/SendOnceBody.h"

#include <cstring>

SendOnceBody::SendOnceBody(QByteArray body, QObject *parent) : QIODevice(parent), m_body(std::move(body))
{
    open(QIODevice::ReadOnly);
}

bool SendOnceBody::seek(qint64 position) { return position == pos() && QIODevice::seek(position); }

qint64 SendOnceBody::readData(char *data, qint64 maxSize)
{
    const qint64 count = qMin(maxSize, m_body.size() - pos());
    std::memcpy(data, m_body.constData() + pos(), size_t(count));
    return count;
}
