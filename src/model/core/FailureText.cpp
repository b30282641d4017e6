// failureText: the words the user is told of a failed call.
#include "model/core/FailureText.h"

#include "model/core/Tried.h"
#include "net/APIError.h"
#include "net/NetworkError.h"

using namespace Qt::StringLiterals;

QString failureText(const std::exception_ptr& failure)
{
    // The most telling type first: each of these is a `std::exception` too.
    std::optional<QString> text
        = thrownAs<APIError>(failure, [](const APIError& error) { return error.errorDescription(); });
    if (!text)
        text = thrownAs<NetworkError>(failure, [](const NetworkError& error) { return error.errorDescription(); });
    if (!text)
        text = thrownAs<std::exception>(
            failure, [](const std::exception& error) { return QString::fromUtf8(error.what()); });
    return text && !text->isEmpty() ? *text : u"The request failed."_s;
}
