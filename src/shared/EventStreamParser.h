#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

/// One dispatched server-sent event.
struct ServerEvent {
    QString type;
    QString data;
    std::optional<QString> id;

    friend bool operator==(const ServerEvent&, const ServerEvent&) = default;
};

/// Reads a server-sent-events byte stream fed in chunks of any size; every
/// split of the same bytes gives the same events.
///
/// A line ends at a line feed; carriage returns are dropped wherever they
/// occur. Lines beginning with ":" are comments. Fields "event", "data" and
/// "id" are honoured (one space after the colon is removed); an empty line
/// dispatches the event, after which type, data and id start afresh. A line
/// or an event's data longer than the limits stops the parser: the stream
/// must be dropped, since what follows cannot be trusted to line up.
class EventStreamParser {
public:
    static constexpr qsizetype kDefaultLimit = 1024 * 1024;

    explicit EventStreamParser(qsizetype maxLineBytes = kDefaultLimit, qsizetype maxDataBytes = kDefaultLimit);

    /// Reads `chunk` and returns the events it completes. After an overflow
    /// it reads nothing more until `reset`.
    QList<ServerEvent> feed(QByteArrayView chunk);

    /// True once a line or an event outgrew its limit.
    bool overflowed() const { return m_overflowed; }

    /// Forgets everything read so far, as for a new stream.
    void reset();

private:
    void endLine(QList<ServerEvent>& events);
    void field(QStringView name, QStringView value);

    qsizetype m_maxLineBytes;
    qsizetype m_maxDataBytes;
    QByteArray m_line;
    QString m_type;
    QString m_data;
    qsizetype m_dataBytes = 0;
    std::optional<QString> m_id;
    bool m_overflowed = false;
};
