// AdminAPI: structures and their booking pages, the two orders, and the
// complete body of a structure change.

#include "net/AdminAPI.h"

using namespace Qt::StringLiterals;

namespace {

using OrderAnswer = json::Field<QStringList, "order">;

using MadeStructure = json::Field<Structure, "structure">;

// Read from a patch that asked for events to be renamed. The patch can succeed while the renaming
// fails, and then renameError holds the reason.
struct RenameAnswer {
    std::optional<QString> renameError;

    static RenameAnswer decode(const json::Value& value)
    {
        return { json::Object(value).optional<QString>("renameError"_L1) };
    }
};

QString structurePath(const QString& structure)
{
    return u"structures/"_s + AdminAPI::segment(structure);
}

// Pages are addressed below their structure: "s1" and "p2" give "structures/s1/pages/p2". Each id
// is escaped by itself, so a slash inside one doesn't add a level.
QString pagePath(const QString& structure, const QString& page)
{
    return structurePath(structure) + u"/pages/"_s + AdminAPI::segment(page);
}

// Tells an absent key from one that holds null, which the callers treat differently: absent gives
// none, null gives a null value.
std::optional<QJsonValue> member(const QJsonObject& object, const QString& key)
{
    const auto found = object.constFind(key);
    if (found == object.constEnd())
        return std::nullopt;
    return *found;
}

// The value as is when the key is present (null included), else `fallback`.
QJsonValue asIs(const QJsonObject& object, const QString& key, const QJsonValue& fallback)
{
    // With the fallback "auto", {"mode": null} stays null and {} gives "auto". A null set on
    // purpose is therefore not replaced by a default.
    return member(object, key).value_or(fallback);
}

// Absent, null and blank text all become null, and other text is trimmed: "  Hall " gives "Hall"
// and "   " gives null.
QJsonValue cleaned(const QJsonObject& object, const QString& key)
{
    return AdminAPI::nonEmpty(member(object, key)).value_or(QJsonValue(QJsonValue::Null));
}

// True only for a real boolean equal to flag; a missing key, null or the text "true" gives false.
// The callers build defaults on this: !isFlag(..., false) is on unless switched off, and
// isFlag(..., true) is off unless switched on.
bool isFlag(const QJsonObject& object, const QString& key, bool flag)
{
    const QJsonValue value = object.value(key);
    return value.isBool() && value.toBool() == flag;
}

// Since this never returns, the callers may use the checked value right after it.
[[noreturn]] void refuse(json::DecodeError::Kind kind, const QStringList& path, const QString& description)
{
    throw json::DecodeError(kind, path, description);
}

// Each key of one page, with the page's own defaults.
QJsonObject pageBody(const QJsonObject& page)
{
    // An "auto" that is missing or no object reads as empty, so each lookup in it falls through to
    // the page.
    const QJsonValue autoValue = page.value(u"auto"_s);
    const QJsonObject automatic = autoValue.isObject() ? autoValue.toObject() : QJsonObject();
    // Looks in "auto" first, then in the page, then takes the fallback. With lengths [30] in
    // "auto" and [60] on the page, [30] is sent. A null in "auto" counts as present and wins too.
    const auto fromAutoOrPage = [&](const QString& key, const QJsonValue& fallback) {
        if (const std::optional<QJsonValue> value = member(automatic, key))
            return *value;
        return asIs(page, key, fallback);
    };
    // A key that isn't named here or added below is dropped from what is sent. listed,
    // showLocation and showHost are on by default; showSoonest and hostFirstName are off.
    QJsonObject body {
        { u"slug"_s, asIs(page, u"slug"_s, u"book"_s) },
        { u"title"_s, cleaned(page, u"title"_s) },
        { u"description"_s, cleaned(page, u"description"_s) },
        { u"lengths"_s, fromAutoOrPage(u"lengths"_s, QJsonArray { 60 }) },
        { u"defaultLength"_s, fromAutoOrPage(u"defaultLength"_s, 60) },
        { u"allowPreference"_s, fromAutoOrPage(u"allowPreference"_s, false) },
        { u"listed"_s, !isFlag(page, u"listed"_s, false) },
        { u"showSoonest"_s, isFlag(page, u"showSoonest"_s, true) },
        { u"showLocation"_s, !isFlag(page, u"showLocation"_s, false) },
        { u"showHost"_s, !isFlag(page, u"showHost"_s, false) },
        { u"hostFirstName"_s, isFlag(page, u"hostFirstName"_s, true) },
        { u"hide"_s, asIs(page, u"hide"_s, QJsonValue::Null) },
        { u"overrides"_s, asIs(page, u"overrides"_s, QJsonObject()) },
        { u"bookingsCalendarId"_s, cleaned(page, u"bookingsCalendarId"_s) },
        { u"bookTo"_s, asIs(page, u"bookTo"_s, QJsonValue::Null) },
    };
    // id and off have no default: when the page lacks them the keys stay out, which the server can
    // tell from null.
    if (const std::optional<QJsonValue> id = member(page, u"id"_s))
        body.insert(u"id"_s, *id);
    if (const std::optional<QJsonValue> off = member(page, u"off"_s))
        body.insert(u"off"_s, *off);
    return body;
}

// The pages of a structure object; refuses a missing list or one holding
// anything but objects, which would otherwise send an empty list.
QJsonArray pageBodies(const QJsonObject& raw)
{
    // The list must be there and be an array, though it may be empty: [] gives an empty list,
    // since that is what the structure says.
    const std::optional<QJsonValue> pages = member(raw, u"pages"_s);
    if (!pages)
        refuse(json::DecodeError::Kind::KeyNotFound, { u"pages"_s }, u"The structure has no pages list."_s);
    if (!pages->isArray())
        refuse(json::DecodeError::Kind::TypeMismatch, { u"pages"_s },
            u"Expected a list, found %1."_s.arg(json::typeName(pages->type())));
    QJsonArray bodies;
    const QJsonArray list = pages->toArray();
    // Counts by index so that an error can name the entry: a bad third page is reported under
    // pages, [2]. One bad entry refuses the whole list.
    for (qsizetype index = 0; index < list.size(); ++index) {
        const QJsonValue page = list.at(index);
        if (!page.isObject())
            refuse(json::DecodeError::Kind::TypeMismatch, { u"pages"_s, u"[%1]"_s.arg(index) },
                u"Expected an object, found %1."_s.arg(json::typeName(page.type())));
        bodies.append(pageBody(page.toObject()));
    }
    return bodies;
}

// Settings get no default as a whole, only their three groups do in structureBody. Replacing
// missing settings with {} would send empty groups in place of the real ones.
QJsonObject settingsOf(const QJsonObject& raw)
{
    const std::optional<QJsonValue> settings = member(raw, u"settings"_s);
    if (!settings)
        refuse(json::DecodeError::Kind::KeyNotFound, { u"settings"_s }, u"The structure has no settings."_s);
    if (!settings->isObject())
        refuse(json::DecodeError::Kind::TypeMismatch, { u"settings"_s },
            u"Expected an object, found %1."_s.arg(json::typeName(settings->type())));
    return settings->toObject();
}

} // namespace

// The shared rule for optional text: none, null, undefined and blank strings count as not given.
std::optional<QJsonValue> AdminAPI::nonEmpty(const std::optional<QJsonValue>& value)
{
    if (!value || value->isNull() || value->isUndefined())
        return std::nullopt;
    if (value->isString()) {
        const QString trimmed = value->toString().trimmed();
        if (trimmed.isEmpty())
            return std::nullopt;
        // The trimmed text is what goes on, not the text as typed.
        return QJsonValue(trimmed);
    }
    // Values that aren't strings pass unchanged, so 0, false and [] count as given.
    return value;
}

// Builds a complete body from a structure object as read. The calendar, pacing and limits groups
// are lifted out of "settings" to the top level, where the request has them. Nothing is sent here,
// and an incomplete object throws a DecodeError instead of giving a partial body.
QJsonObject AdminAPI::structureBody(const QJsonObject& raw)
{
    // Only presence is checked: a null or blank name is passed on as it is.
    if (!raw.contains(u"name"_s))
        refuse(json::DecodeError::Kind::KeyNotFound, { u"name"_s }, u"The structure has no name."_s);
    // Both helpers throw, so pages and settings are checked before the body is put together. With
    // both missing, the pages are the ones reported.
    const QJsonArray pages = pageBodies(raw);
    const QJsonObject settings = settingsOf(raw);
    return QJsonObject {
        { u"name"_s, raw.value(u"name"_s) },
        { u"eventName"_s, asIs(raw, u"eventName"_s, u""_s) },
        { u"color"_s, asIs(raw, u"color"_s, QJsonValue::Null) },
        { u"icon"_s, cleaned(raw, u"icon"_s) },
        { u"bookingsCalendarId"_s, cleaned(raw, u"bookingsCalendarId"_s) },
        { u"mode"_s, asIs(raw, u"mode"_s, u"auto"_s) },
        { u"description"_s, cleaned(raw, u"description"_s) },
        { u"pages"_s, pages },
        { u"calendar"_s, asIs(settings, u"calendar"_s, QJsonObject()) },
        { u"pacing"_s, asIs(settings, u"pacing"_s, QJsonObject()) },
        { u"limits"_s, asIs(settings, u"limits"_s, QJsonObject()) },
    };
}

// Structures and links have separate orders under separate paths, but both answers hold their ids
// under "order", so one answer type serves both.
QCoro::Task<QStringList> AdminAPI::structuresOrder() const
{
    const AdminAPI self = *this;
    QCoro::Task<OrderAnswer> reading = self.get<OrderAnswer>(u"structures-order"_s);
    const OrderAnswer answer = co_await std::move(reading);
    co_return answer.value;
}

QCoro::Task<QStringList> AdminAPI::linksOrder() const
{
    const AdminAPI self = *this;
    QCoro::Task<OrderAnswer> reading = self.get<OrderAnswer>(u"links-order"_s);
    const OrderAnswer answer = co_await std::move(reading);
    co_return answer.value;
}

// Sends the full list, in the order given. Ids aren't checked for duplicates or gaps.
QCoro::Task<void> AdminAPI::saveStructuresOrder(QStringList ids) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"order"_s, QJsonArray::fromStringList(ids) } };
    QCoro::Task<void> sending = self.send(u"PUT"_s, u"structures-order"_s, body);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::saveLinksOrder(QStringList ids) const
{
    const AdminAPI self = *this;
    const QJsonObject body { { u"order"_s, QJsonArray::fromStringList(ids) } };
    QCoro::Task<void> sending = self.send(u"PUT"_s, u"links-order"_s, body);
    co_await std::move(sending);
}

// Makes the structure with a full set of starting settings. It uses request and decodes by itself,
// unlike the other calls, to tell a failed request from an unreadable answer.
QCoro::Task<Structure> AdminAPI::createStructure(QString name, std::optional<QString> eventName, bool manual) const
{
    const AdminAPI self = *this;
    // The groups stand at the top level, as in structureBody. The structure starts without pages,
    // and without an event name its own name is used.
    const QJsonObject body {
        { u"name"_s, name },
        { u"eventName"_s, eventName.value_or(name) },
        { u"color"_s, QJsonValue::Null },
        { u"bookingsCalendarId"_s, QJsonValue::Null },
        { u"mode"_s, manual ? u"manual"_s : u"auto"_s },
        { u"pages"_s, QJsonArray() },
        { u"calendar"_s,
            QJsonObject { { u"avoid"_s, true }, { u"ownCalendars"_s, false }, { u"minutesBefore"_s, 0 },
                { u"minutesAfter"_s, 0 }, { u"excludeTitles"_s, QJsonArray() }, { u"overlap"_s, u"cancel"_s } } },
        { u"pacing"_s,
            QJsonObject { { u"gapMinutes"_s, 0 }, { u"maxPerDay"_s, QJsonValue::Null }, { u"minNoticeHours"_s, 1 } } },
        { u"limits"_s,
            QJsonObject { { u"slotStepMinutes"_s, QJsonValue::Null }, { u"maxPerWeek"_s, QJsonValue::Null },
                { u"advanceBy"_s, u"days"_s }, { u"maxAdvanceDays"_s, 182 }, { u"maxAdvanceWeeks"_s, 2 },
                { u"requiresConfirmation"_s, false } } },
    };
    // Failures of the request itself are thrown here, outside the try block, and reach the caller
    // unchanged: nothing is claimed about the structure having been made.
    QCoro::Task<QByteArray> sending = self.request(u"POST"_s, u"structures"_s, {}, bodyBytes(body), true);
    const QByteArray bytes = co_await std::move(sending);
    try {
        // An empty answer is read as {}, which lacks the structure, so it is reported as made but
        // unreadable like any other bad answer.
        co_return decode<MadeStructure>(bytes.isEmpty() ? QByteArrayLiteral("{}") : bytes).value;
    } catch (const json::DecodeError& error) {
        // The server has made it: a plain decoding failure would invite
        // making it a second time.
        throw APIError::server(u"The structure was made, but its answer couldn’t be read: "_s + error.message());
    }
}

// Sends just the keys in body and reads nothing back. structureBody gives the body for a complete
// change.
QCoro::Task<void> AdminAPI::patchStructure(QString structure, QJsonObject body) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"PATCH"_s, structurePath(structure), body);
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::patchStructureRenamingEvents(QString structure, QJsonObject body) const
{
    const AdminAPI self = *this;
    // The body is a copy, so the caller's object isn't changed. An existing renameEvents value is
    // replaced by true.
    body.insert(u"renameEvents"_s, true);
    QCoro::Task<RenameAnswer> sending = self.send<RenameAnswer>(u"PATCH"_s, structurePath(structure), body);
    const RenameAnswer answer = co_await std::move(sending);
    // The change itself has been saved by now. A caller that gets this error shouldn't treat the
    // structure as unchanged.
    if (answer.renameError)
        throw APIError::server(u"Saved, but its events couldn’t be renamed: "_s + *answer.renameError);
}

QCoro::Task<void> AdminAPI::patchPage(QString structure, QString page, QJsonObject body) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"PATCH"_s, pagePath(structure, page), body);
    co_await std::move(sending);
}

// Needs the structure's id besides the page's, as there is no path to a page alone.
QCoro::Task<void> AdminAPI::deletePage(QString structure, QString page) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"DELETE"_s, pagePath(structure, page), QJsonObject());
    co_await std::move(sending);
}

QCoro::Task<void> AdminAPI::deleteStructure(QString structure, bool permanently) const
{
    const AdminAPI self = *this;
    // The flag is sent as permanently=1 or not at all; for false no parameter goes out, not even a
    // 0.
    const Query query = permanently ? Query { { u"permanently"_s, u"1"_s } } : Query();
    QCoro::Task<void> sending = self.send(u"DELETE"_s, structurePath(structure), QJsonObject(), query);
    co_await std::move(sending);
}

// Reads nothing back, so the restored structure has to be fetched by the caller.
QCoro::Task<void> AdminAPI::restoreStructure(QString structure) const
{
    const AdminAPI self = *this;
    QCoro::Task<void> sending = self.send(u"POST"_s, structurePath(structure) + u"/restore"_s, QJsonObject());
    co_await std::move(sending);
}
