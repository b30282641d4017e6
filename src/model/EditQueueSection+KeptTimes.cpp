// EditQueueSection: the times kept for events made all-day, read back when an
// event is made timed again.
#include "model/EditQueueSection.h"

#include "model/CalendarModel.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

/// The store of the current account ("keptTimes.<account>", or "keptTimes"
/// while signed out): event id to a list of numbers. Anything that does not
/// convert as a whole reads as empty. Another account's events are not
/// this one's, even on the same server.
QHash<QString, QList<double>> keptStore(CalendarModel& model)
{
    const QVariant value = model.defaults().value(model.savedKey(SavedState::Setting::KeptTimes));
    if (!value.isValid() || !value.canConvert<QVariantMap>())
        return {};
    QHash<QString, QList<double>> store;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantList && it.value().typeId() != QMetaType::QStringList)
            return {};
        QList<double> numbers;
        for (const QVariant& item : it.value().toList()) {
            bool number = false;
            const double seconds = item.toDouble(&number);
            if (!number || item.typeId() == QMetaType::Bool)
                return {};
            numbers.append(seconds);
        }
        store.insert(it.key(), numbers);
    }
    return store;
}

} // namespace

void EditQueueSection::keepTimes(const CalendarEvent& event)
{
    if (event.allDay || !event.eventId)
        return;
    // Read as the readers read it: a store they can't read starts afresh
    // rather than carrying its bad entry along for ever.
    QHash<QString, QList<double>> kept = keptStore(core());
    const QString id = *event.eventId;
    kept.insert(id,
        QList<double> {
            double(event.start.toMSecsSinceEpoch()) / 1000.0, double(event.end.toMSecsSinceEpoch()) / 1000.0 });
    if (kept.size() > 200) {
        // The entry just written stays; the earliest kept start among the others goes.
        std::optional<QString> earliest;
        double smallest = 0;
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            if (it.key() == id)
                continue;
            const double start = it.value().isEmpty() ? -std::numeric_limits<double>::infinity() : it.value().first();
            if (!earliest || start < smallest || (start == smallest && it.key() < *earliest)) {
                earliest = it.key();
                smallest = start;
            }
        }
        if (earliest)
            kept.remove(*earliest);
    }
    QVariantMap stored;
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        QVariantList numbers;
        for (double seconds : it.value())
            numbers.append(seconds);
        stored.insert(it.key(), numbers);
    }
    core().defaults().set(core().savedKey(SavedState::Setting::KeptTimes), stored);
}

std::optional<std::pair<QDateTime, QDateTime>> EditQueueSection::keptTimes(
    const std::optional<QString>& eventId, const QDateTime& day) const
{
    if (!eventId)
        return std::nullopt;
    const QList<double> entry = keptStore(core()).value(*eventId);
    if (entry.size() != 2)
        return std::nullopt;
    const Calendar cal = core().calendar();
    const QDateTime kept = QDateTime::fromMSecsSinceEpoch(qint64(entry.at(0) * 1000), Qt::UTC);
    const QTime time = cal.timeOf(kept);
    // A time the day skips becomes the next existing time, a repeated one its first.
    const std::optional<QDateTime> start
        = cal.atOrNext(cal.dateOf(day), QTime(time.isValid() ? time.hour() : 9, time.isValid() ? time.minute() : 0));
    if (!start)
        return std::nullopt;
    return std::pair(*start, start->addMSecs(qint64((entry.at(1) - entry.at(0)) * 1000)));
}

QHash<QString, double> EditQueueSection::keptLengths() const
{
    QHash<QString, double> lengths;
    const QHash<QString, QList<double>> store = keptStore(core());
    for (auto it = store.cbegin(); it != store.cend(); ++it)
        if (it.value().size() == 2 && it.value().at(0) < it.value().at(1))
            lengths.insert(it.key(), it.value().at(1) - it.value().at(0));
    return lengths;
}
