/*
 * Lets a test play the server side of HTTP connections inside its own event loop. Each accepted
 * socket is hooked to read(), which gathers bytes until the headers are complete, records the
 * request, asks the script and passes the answer to respond(). The socket answered last is
 * remembered, and write(), close() and lastOpen() act on that one alone. The work runs on signals,
 * so a test must let the event loop turn before a request appears.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

/// A tiny HTTP peer on 127.0.0.1 for the live stream: records each request
/// and answers it from a script, keeping streams open when asked.
class StreamPeer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    struct Answer {
        int status = 200;
        QByteArray body;
        bool keepOpen = false;
    };

    using Script = std::function<Answer(int index, const Request&)>;

    explicit StreamPeer(Script script)
        : m_script(std::move(script))
    {
        connect(&m_server, &QTcpServer::newConnection, this, &StreamPeer::accept);
        // No port is given, so the system picks a free one, which port() then reports.
        m_server.listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server.serverPort(); }
    const QList<Request>& requests() const { return m_requests; }

    /// Writes more of the open stream of the last request.
    void write(const QByteArray& bytes)
    {
        if (m_last)
            m_last->write(bytes);
    }

    /// Ends the open stream of the last request.
    void close()
    {
        if (m_last)
            m_last->disconnectFromHost();
    }

    bool lastOpen() const { return m_last && m_last->state() == QAbstractSocket::ConnectedState; }

private:
    void accept()
    {
        // One newConnection signal can stand for several waiting sockets, so the loop takes them
        // until none is left.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket* socket)
    {
        // A request may arrive in pieces; the bytes wait here, per socket, until the blank line
        // has come.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting at the line feed leaves a carriage return on each line, which the trimmed()
        // calls below remove.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.clear();

        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // Recorded before the script runs, so the first request has index 0.
        m_requests.append(request);
        const Answer answer = m_script(int(m_requests.size() - 1), request);
        respond(socket, answer);
    }

    void respond(QTcpSocket* socket, const Answer& answer)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
        // A 200 answer carries no length: the stream ends when the connection closes, which lets
        // write() add to it later.
        if (answer.status == 200) {
            head += "Content-Type: text/event-stream\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
        } else {
            head += "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(answer.body.size())
                + "\r\nConnection: close\r\n\r\n";
        }
        socket->write(head + answer.body);
        m_last = socket;
        // disconnectFromHost() first sends what is still waiting to be written, so the answer is
        // not cut short.
        if (!answer.keepOpen)
            socket->disconnectFromHost();
    }

    Script m_script;
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
    QPointer<QTcpSocket> m_last;
};
