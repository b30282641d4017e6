// The server's error body over arbitrary bytes. Beyond not crashing: a
// message is read only from strict JSON {"error": {"message": text}}, and
// reads the same each time.

#include "base/Json.h"
#include "net/AdminAPI.h"

#include "FuzzSupport.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> message = AdminAPI::errorMessage(bytes);
    if (message != AdminAPI::errorMessage(bytes))
        fuzz::broken("the same body reads as two messages");
    if (!message)
        return 0;
    // Only a body that reads as strict JSON gives a message.
    try {
        const json::Document document(bytes);
    } catch (const json::DecodeError&) {
        fuzz::broken("a message read from a body that is not strict JSON");
    }
    // Qt's own reader is laxer in places (a byte order mark) and stricter in
    // others; where it reads the body too, the message is its error.message.
    QJsonParseError parseError;
    const QJsonDocument qt = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return 0;
    const QJsonValue error = qt.object().value(QStringLiteral("error"));
    if (error.toObject().value(QStringLiteral("message")).toString() != *message)
        fuzz::broken("a message read from elsewhere than error.message");
    return 0;
}
