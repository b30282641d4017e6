// The server's error body over arbitrary bytes. Beyond not crashing: a
// message is read only from {"error": {"message": text}}, and reads the same
// each time.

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
    const QJsonValue error = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("error"));
    if (error.toObject().value(QStringLiteral("message")).toString() != *message)
        fuzz::broken("a message read from elsewhere than error.message");
    return 0;
}
