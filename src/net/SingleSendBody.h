#pragma once

#include <QByteArray>
#include <QIODevice>

/// The body of one request as Qt's HTTP layer reads it: a device that can't
/// be rewound.
///
/// When a connection closes before the answer begins, Qt's HTTP/1 layer
/// sends the request again on a new connection, rewinding its body first,
/// and gives up with `QNetworkReply::ContentReSendError` when the body can't
/// be rewound. The server may already have acted on the first copy (a change,
/// a booking, a sign-in), and Qt rewinds a body only to send it again, so
/// this device refuses every rewind: the drop reaches the caller as a lost
/// connection, and retrying stays the caller's decision. An empty body is
/// still a body here (sent as "Content-Length: 0"), so that writes without
/// one are held to the same rule.
class SingleSendBody : public QIODevice {
public:
    explicit SingleSendBody(QByteArray bytes, QObject* parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    bool reset() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray m_bytes;
};
