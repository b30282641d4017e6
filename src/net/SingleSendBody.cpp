/*
 * Hands out a request's bytes from memory, open for reading from construction and refusing writes.
 */
#include "net/SingleSendBody.h"

#include <QtGlobal>

#include <cstring>

SingleSendBody::SingleSendBody(QByteArray bytes, QObject* parent)
    : QIODevice(parent)
    , m_bytes(std::move(bytes))
{
    open(QIODevice::ReadOnly);
}

bool SingleSendBody::reset()
{
    return false;
}

qint64 SingleSendBody::readData(char* data, qint64 maxSize)
{
    // With 10 bytes held and the position at 6, asking for 8 gives 4.
    const qint64 count = qMin(maxSize, qint64(m_bytes.size()) - pos());
    if (count <= 0)
        return 0;
    std::memcpy(data, m_bytes.constData() + pos(), size_t(count));
    return count;
}

qint64 SingleSendBody::writeData(const char*, qint64)
{
    return -1;
}
