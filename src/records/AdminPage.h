#pragma once

#include "base/Json.h"
#include "records/Length.h"
#include "records/PageHide.h"
#include "records/PageOverrides.h"

#include <QList>
#include <QString>

#include <optional>

/// One booking page of a structure, as the owner manages it. Read-only:
/// changes go to the server as patches of the raw page object.
///
/// The optional flags are kept absent when the server leaves them out; their
/// readers decide what absent means: `listed`, `showLocation` and `showHost`
/// count unless false, the others only when true.
struct AdminPage {
    /// The page's own length settings as the page editor writes them.
    struct Auto {
        QList<Length> lengths;
        Length defaultLength;
        bool allowPreference = false; ///< the booker may choose among the lengths

        static Auto decode(const json::Value& value);

        friend bool operator==(const Auto&, const Auto&) = default;
    };

    /// Where a booked meeting takes place.
    struct BookTo {
        QString kind; ///< "video", "in-person", "custom", "resource", or another text kept as it is
        std::optional<QString> details; ///< the address, for "in-person" and "custom"
        std::optional<QString> name; ///< the place's name, for "custom"
        std::optional<QString> resourceId; ///< for "resource"

        static BookTo decode(const json::Value& value);

        friend bool operator==(const BookTo&, const BookTo&) = default;
    };

    /// The booking address of one offered length.
    struct LengthURL {
        Length length;
        QString url;

        static LengthURL decode(const json::Value& value);

        friend bool operator==(const LengthURL&, const LengthURL&) = default;
    };

    std::optional<QString> id; ///< absent until the server has stored the page
    QString slug;
    QString title;
    std::optional<QString> description;
    QList<Length> lengths;
    Length defaultLength;
    std::optional<Auto> autoLengths; ///< JSON key "auto"
    std::optional<bool> off; ///< bookable slots turned off
    std::optional<bool> archived;
    std::optional<bool> listed; ///< shown on the booking page; absent counts as true
    std::optional<bool> linkOff;
    std::optional<bool> hasPassword;
    std::optional<bool> showSoonest;
    std::optional<bool> showLocation; ///< absent counts as true
    std::optional<bool> showHost; ///< absent counts as true
    std::optional<bool> hostFirstName;
    std::optional<PageHide> hide; ///< absent reads as a rule that is off
    std::optional<PageOverrides> overrides;
    std::optional<QString> bookingsCalendarId;
    std::optional<BookTo> bookTo;
    QString url;
    std::optional<QList<LengthURL>> lengthUrls;

    static AdminPage decode(const json::Value& value);

    /// The page's address among its structure's pages: `id` when present
    /// (even empty), else `slug`.
    QString stableId() const { return id.value_or(slug); }

    friend bool operator==(const AdminPage&, const AdminPage&) = default;
};

size_t qHash(const AdminPage::Auto& lengths, size_t seed = 0) noexcept;
size_t qHash(const AdminPage::BookTo& bookTo, size_t seed = 0) noexcept;
size_t qHash(const AdminPage::LengthURL& lengthUrl, size_t seed = 0) noexcept;
size_t qHash(const AdminPage& page, size_t seed = 0) noexcept;
