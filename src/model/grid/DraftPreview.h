#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The new event being drafted, as the grid and the editor show it before it
/// is created.
struct DraftPreview {
    QString title;
    QDateTime start;
    QDateTime end;
    std::optional<QString> calendarId;
    bool allDay = false;
    QString location;
    QString notes;
    std::optional<QString> rule; ///< an "RRULE:" line; absent for a single event
    std::optional<QString> colorId;
    bool free = false;
    QString visibility = QStringLiteral("default");
    std::optional<QString> timeZone;
    QStringList guests;
    bool meet = false;
    QList<qint64> reminders; ///< minutes before the start

    friend bool operator==(const DraftPreview&, const DraftPreview&) = default;
};

namespace draftpreview {

/// The draft as a refused creation keeps it for its account across a quit
/// (`KeptForAccount`, which stores it unread).
QJsonObject toJson(const DraftPreview& draft);
/// The draft kept as `toJson` writes it; none for one that does not read
/// (damaged, another version's): it costs only itself.
std::optional<DraftPreview> fromJson(const QJsonObject& kept);

} // namespace draftpreview

/// The latest move of the new-event draft; `count` makes two moves to the
/// same times differ.
struct DraftMove {
    QDateTime start;
    QDateTime end;
    int count = 0;

    friend bool operator==(const DraftMove&, const DraftMove&) = default;
};
