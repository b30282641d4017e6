// A second launch's message to the running instance over arbitrary bytes.
// Beyond not crashing: what reads is a list of links and files the program
// accepts, none of them an option; written, it reads back as written, and
// split for sending, every message keeps within the bound. Read as a token
// part, what reads is only tokens and a batch one hand-over can have, and
// written they read back as they were.

#include "app/LaunchOptions.h"
#include "app/SingleInstance.h"

#include "FuzzSupport.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const LaunchToken token = SingleInstance::decodeToken(body);
    if (LaunchToken::checked(token.startupId) != token.startupId
        || LaunchToken::checked(token.activationToken) != token.activationToken)
        fuzz::broken("a token part read as something that is no token");
    if (SingleInstance::decodeToken(SingleInstance::encodeToken(token)) != token)
        fuzz::broken("a token part written again reads otherwise");
    const SingleInstance::Batch batch = SingleInstance::decodeBatch(body);
    if (batch.index < 1 || batch.index > batch.count || batch.count > SingleInstance::maxBatches)
        fuzz::broken("a token part read as a batch that no hand-over has");
    const QByteArray written = SingleInstance::encodeToken(token, batch);
    if (SingleInstance::decodeBatch(written) != batch || SingleInstance::decodeToken(written) != token)
        fuzz::broken("a token part with its batch written again reads otherwise");
    const std::optional<QList<QUrl>> items = SingleInstance::decode(body);
    if (!items)
        return 0;
    for (const QUrl& url : *items)
        if (!LaunchOptions::acceptable(url))
            fuzz::broken("a message item the program does not accept");
    const QByteArray again = SingleInstance::encode(*items);
    const quint32 length = qFromBigEndian<quint32>(again.constData());
    // The links, then an empty token part.
    if (qsizetype(length) + 8 != again.size() || qFromBigEndian<quint32>(again.constData() + 4 + length) != 0)
        fuzz::broken("a written message with the wrong length");
    // Qt writes a few characters it read as they stand in escaped form
    // ("#" in a fragment): once written, a message reads back as itself.
    const std::optional<QList<QUrl>> reread = SingleInstance::decode(again.mid(4, length));
    if (!reread || reread->size() != items->size() || SingleInstance::encode(*reread) != again)
        fuzz::broken("a message written again reads otherwise");
    qsizetype count = 0;
    for (const QList<QUrl>& batch : SingleInstance::batches(*items)) {
        count += batch.size();
        if (SingleInstance::encode(batch).size() - 8 > SingleInstance::maxMessage)
            fuzz::broken("a batch past the bound of one message");
    }
    if (count != items->size())
        fuzz::broken("splitting a message lost items");
    return 0;
}
