#pragma once

#include "app/workspaces/FormText.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace workspaces {

/// One edit of a settings page as the model's settings draft takes it: the
/// changed key with its value as sent, and the same change of a local copy
/// of the record (a workspace or a resource).
template <typename Record> struct DraftEdit {
    QJsonObject changes;
    std::function<void(Record&)> apply;
};

/// A text the record cannot be without (a name): none when it is empty.
template <typename Record>
std::optional<DraftEdit<Record>> requiredTextEdit(const QString& key, const QString& text, QString Record::*member)
{
    if (text.isEmpty())
        return std::nullopt;
    DraftEdit<Record> out;
    out.changes.insert(key, text);
    out.apply = [text, member](Record& record) { record.*member = text; };
    return out;
}

/// A text that may be cleared: an empty one is sent as null and leaves the
/// copy without it.
template <typename Record>
DraftEdit<Record> optionalTextEdit(const QString& key, const QString& text, std::optional<QString> Record::*member)
{
    DraftEdit<Record> out;
    out.changes.insert(key, formValueOrNull(text));
    out.apply = [value = formGiven(text), member](Record& record) { record.*member = value; };
    return out;
}

/// A value sent as itself (a switch, a chosen id).
template <typename Record, typename Member, typename Value>
DraftEdit<Record> valueEdit(const QString& key, const Value& value, Member Record::*member)
{
    DraftEdit<Record> out;
    out.changes.insert(key, value);
    out.apply = [value, member](Record& record) { record.*member = value; };
    return out;
}

/// The edit of a colour pick; none clears the colour (null).
template <typename Record> DraftEdit<Record> colourEdit(const std::optional<QString>& hex)
{
    DraftEdit<Record> out;
    out.changes.insert(QStringLiteral("color"), hex ? QJsonValue(*hex) : QJsonValue(QJsonValue::Null));
    out.apply = [hex](Record& record) { record.color = hex; };
    return out;
}

} // namespace workspaces
