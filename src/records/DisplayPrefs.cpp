/*
 * Turns the account's display preferences into JSON and back. The decoder asks for six keys as
 * required ones and the encoder writes the same six, even for empty lists and maps, so its output
 * has each key the decoder needs.
 */
#include "records/DisplayPrefs.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// A template because the two maps hold texts and booleans; both convert to a JSON value by
// themselves. False entries are copied too, and an empty map gives an empty object.
template <typename T> QJsonObject mapObject(const QMap<QString, T>& map)
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

DisplayPrefs DisplayPrefs::decode(const json::Value& value)
{
    const json::Object object(value);
    return {
        .hiddenCalendars = object.required<QStringList>("hiddenCalendars"_L1),
        .sidebarHidden = object.required<QStringList>("sidebarHidden"_L1),
        .hiddenStructures = object.required<QStringList>("hiddenStructures"_L1),
        .calendarOrder = object.required<QStringList>("calendarOrder"_L1),
        .structureDisplay = object.required<QMap<QString, QString>>("structureDisplay"_L1),
        .bookingsMarquee = object.required<QMap<QString, bool>>("bookingsMarquee"_L1),
    };
}

QJsonObject DisplayPrefs::toJson() const
{
    return {
        { u"hiddenCalendars"_s, QJsonArray::fromStringList(hiddenCalendars) },
        { u"sidebarHidden"_s, QJsonArray::fromStringList(sidebarHidden) },
        { u"hiddenStructures"_s, QJsonArray::fromStringList(hiddenStructures) },
        { u"calendarOrder"_s, QJsonArray::fromStringList(calendarOrder) },
        { u"structureDisplay"_s, mapObject(structureDisplay) },
        { u"bookingsMarquee"_s, mapObject(bookingsMarquee) },
    };
}
