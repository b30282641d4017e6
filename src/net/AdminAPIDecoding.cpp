// AdminAPI: answer decoding and JSON bodies.

#include "net/AdminAPI.h"

#include <QJsonDocument>

QByteArray AdminAPI::bodyBytes(const QJsonObject& body)
{
    // "/" can stand only inside a JSON text, so escaping every one is safe;
    // the server has always been sent "\/".
    QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    bytes.replace('/', QByteArrayLiteral("\\/"));
    return bytes;
}

QCoro::Task<void> AdminAPI::send(
    const QString& method, const QString& path, const QJsonObject& body, const Query& query) const
{
    return sendVoid(*this, method, path, body, query);
}

QCoro::Task<void> AdminAPI::sendVoid(AdminAPI api, QString method, QString path, QJsonObject body, Query query)
{
    QCoro::Task<QByteArray> sending = api.request(method, path, query, bodyBytes(body), true);
    co_await std::move(sending);
}
