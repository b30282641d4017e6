/*
 * Splits a byte stream into lines and gathers their fields into events. feed() collects bytes
 * until a line feed, endLine() interprets the finished line, and field() stores its value until an
 * empty line sends the event out. Unfinished lines and events stay in the members between calls,
 * so chunks must be fed in stream order.
 */
#include "shared/EventStreamParser.h"

using namespace Qt::StringLiterals;

namespace {

const QString kMessageType = u"message"_s;

} // namespace

EventStreamParser::EventStreamParser(qsizetype maxLineBytes, qsizetype maxDataBytes)
    : m_maxLineBytes(maxLineBytes)
    , m_maxDataBytes(maxDataBytes)
    , m_type(kMessageType)
{
}

void EventStreamParser::reset()
{
    m_line.clear();
    m_type = kMessageType;
    m_data.clear();
    m_dataBytes = 0;
    m_id.reset();
    m_overflowed = false;
}

QList<ServerEvent> EventStreamParser::feed(QByteArrayView chunk)
{
    QList<ServerEvent> events;
    qsizetype start = 0;
    while (!m_overflowed && start < chunk.size()) {
        const qsizetype newline = chunk.indexOf('\n', start);
        const qsizetype end = newline < 0 ? chunk.size() : newline;
        const QByteArrayView segment = chunk.sliced(start, end - start);
        if (!segment.contains('\r')) {
            m_line.append(segment);
        } else {
            for (const char byte : segment) {
                if (byte != '\r')
                    m_line.append(byte);
            }
        }
        // Checked for unfinished lines too, so a stream that sends no line feed cannot grow the
        // buffer from chunk to chunk. A line of exactly the limit passes. Events completed earlier
        // in this chunk are still returned.
        if (m_line.size() > m_maxLineBytes) {
            m_overflowed = true;
            m_line.clear();
            m_line.squeeze();
            break;
        }
        if (newline < 0)
            break;
        endLine(events);
        start = newline + 1;
    }
    return events;
}

void EventStreamParser::endLine(QList<ServerEvent>& events)
{
    // Decoded only once the line is whole, so a UTF-8 character split between two chunks comes out
    // intact.
    const QString line = QString::fromUtf8(m_line);
    m_line.clear(); // keeps its capacity for the next line

    if (line.isEmpty()) {
        events.append(ServerEvent{m_type, m_data, m_id});
        m_type = kMessageType;
        m_data.clear();
        m_dataBytes = 0;
        m_id.reset();
        return;
    }
    if (line.startsWith(u':'))
        return;
    // The first colon separates name and value; later ones stay in the value, as in "data: 10:30".
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return;
    QStringView value = QStringView(line).mid(colon + 1);
    if (value.startsWith(u' '))
        value = value.mid(1);
    field(QStringView(line).left(colon), value);
}

void EventStreamParser::field(QStringView name, QStringView value)
{
    if (name == u"event") {
        m_type = value.toString();
    } else if (name == u"data") {
        // Counted in UTF-16 units, a close enough stand-in for bytes here.
        m_dataBytes += value.size() + (m_data.isEmpty() ? 0 : 1);
        // Tested before appending, so `m_data` never exceeds the limit. Lines "ab" and "cd" count
        // 2 + 1 + 2 = 5, the 1 being the line feed that joins them.
        if (m_dataBytes > m_maxDataBytes) {
            m_overflowed = true;
            m_data.clear();
            return;
        }
        if (!m_data.isEmpty())
            m_data += u'\n';
        m_data += value;
    } else if (name == u"id") {
        m_id = value.toString();
    }
}
