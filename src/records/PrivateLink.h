#pragma once

#include "base/Json.h"
#include "records/Length.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

/// A booking link for chosen times: it books one page of one availability
/// structure, with one length, only inside the times it names.
struct PrivateLink {
    /// One time window that the link offers.
    struct Part {
        QDateTime from;
        QDateTime to;

        static Part decode(const json::Value& value);
        QJsonObject toJson() const;

        friend bool operator==(const Part&, const Part&) = default;
    };

    QString token; ///< the link's identity and the last segment of its delete path
    QString structureId;
    QString pageId;
    QString pageTitle;
    QString pageSlug;
    Length length;
    QDateTime from;
    QDateTime to; ///< the range stops here: its last second is the one before
    std::optional<QList<Part>> windows; ///< absent when the whole range is offered
    QString url;
    QDateTime createdAt;

    static PrivateLink decode(const json::Value& value);
    QJsonObject toJson() const;

    /// The identity for lists of links: the token.
    const QString& id() const { return token; }
    /// The windows as given (not sorted, merged or clipped), or the whole range.
    QList<Part> spans() const;
    /// The text of the range: "May 12", "12–14 May", "May 3, 09:00 – 11:00",
    /// ... Day and month boundaries are judged in `zone`; labels and times of
    /// day are in the user's locale and time zone.
    QString span(const QTimeZone& zone) const;
    /// "<page title> · <length> · <span>".
    QString title(const QTimeZone& zone) const;

    friend bool operator==(const PrivateLink&, const PrivateLink&) = default;
};

size_t qHash(const PrivateLink::Part& part, size_t seed = 0) noexcept;
size_t qHash(const PrivateLink& link, size_t seed = 0) noexcept;
