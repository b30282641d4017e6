#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <optional>

/// Looks a typed place up. The desktop has no place search of its own, so the
/// one in use is a client of a Nominatim-style "search" service whose address
/// the user sets; with no address set it answers nothing, so typed places
/// leave the machine only for a service the user chose.
class PlaceSearch {
public:
    /// The first place found: its name and its address, either may be missing.
    struct Place {
        std::optional<QString> name;
        std::optional<QString> address;

        friend bool operator==(const Place&, const Place&) = default;
    };

    virtual ~PlaceSearch() = default;

    /// The first place the service finds for `query`; none when it finds
    /// nothing. Throws `APIError` or `json::DecodeError` when the search fails.
    virtual QCoro::Task<std::optional<Place>> search(QString query) = 0;
    /// Up to `limit` places the service finds for `query`, best first.
    /// Throws as `search` does. A search that knows only its first place
    /// answers that one.
    virtual QCoro::Task<QList<Place>> suggest(QString query, int limit);

    /// The search in use: the installed one, else the service client.
    static PlaceSearch& shared();
    /// Installs `search` (owned by the caller); nullptr goes back to the service client.
    static void install(PlaceSearch* search);

    /// The text of a found place: its name (the query when it has none),
    /// then ", " and its address; the address alone when it begins with the
    /// name; the name alone without an address.
    static QString describe(const Place& place, const QString& query);
};

/// The client of a Nominatim-style place search service over HTTPS (plain
/// HTTP only to this machine). It keeps the service's usage rules: it names
/// itself in every request, asks for one result, and sends at most one
/// request a second. Queries are never logged above debug.
class ServicePlaceSearch : public PlaceSearch {
public:
    /// The settings key of the service's address.
    static constexpr const char* addressKey = "placeSearchAddress";

    /// A client of the service at `address` (from the settings when none is
    /// given); an empty address answers nothing.
    explicit ServicePlaceSearch(std::optional<QUrl> address = std::nullopt);

    /// The address of the service from the settings (empty when unset).
    static QUrl configuredAddress();
    /// The request URL for a query asking for `limit` places, or an empty
    /// URL for an address that may not be used.
    static QUrl requestUrl(const QUrl& address, const QString& query, int limit = 1);
    /// Reads a service answer: an array of places, of which the first counts.
    /// Throws `json::DecodeError` for anything else.
    static std::optional<Place> parse(const QByteArray& answer);
    /// The first `limit` places of a service answer; throws as `parse` does.
    static QList<Place> parseAll(const QByteArray& answer, int limit);

    QCoro::Task<std::optional<Place>> search(QString query) override;
    QCoro::Task<QList<Place>> suggest(QString query, int limit) override;

private:
    /// The service's answer to one request, one a second; empty without a usable address.
    QCoro::Task<QByteArray> fetch(QString query, int limit);

public:
private:
    std::optional<QUrl> m_address;
};
