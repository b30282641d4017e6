/*
 * Lets the user choose a time zone by typing or from a list, under its localised name, city and
 * offset from GMT. Both ways end in the field's pick handler, while the field's own zone changes
 * only through setZone(). As the user types, the drop function turns the text into zones and
 * refills the list already up rather than making another. Names come from a cache shared by all
 * fields and lists.
 */
#include "app/when/ZoneField.h"
#include "base/Clock.h"

#include "app/when/WhenLook.h"
#include "phrase/WhenTyping.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

QString ZoneRow::offset(const QTimeZone& zone, const QDateTime& now)
{
    // The magnitude keeps signs out of the division: −12600 seconds gives 12600, so 3 hours and 30
    // minutes, and "GMT−3:30". Whole hours leave the minutes out.
    const int seconds = zone.offsetFromUtc(now);
    if (seconds == 0)
        return u"GMT"_s;
    const int magnitude = std::abs(seconds);
    const int hours = magnitude / 3600;
    const int minutes = (magnitude % 3600) / 60;
    QString text = u"GMT"_s + (seconds < 0 ? u"\u2212"_s : u"+"_s) + QString::number(hours);
    if (minutes != 0)
        text += u':' + QStringLiteral("%1").arg(minutes, 2, 10, QChar(u'0'));
    return text;
}

QString ZoneRow::city(const QTimeZone& zone)
{
    const QString id = QString::fromUtf8(zone.id());
    const QStringList parts = id.split(u'/', Qt::SkipEmptyParts);
    // "America/Argentina/Buenos_Aires" gives "Buenos Aires"; an identifier without a slash, such
    // as "UTC", is its own last part.
    if (parts.isEmpty())
        return id;
    return QString(parts.last()).replace(u'_', u' ');
}

// The platform makes a generic zone name by walking every zone it knows
// (milliseconds each): each is made once per locale, as the card and the
// zone list ask for the same few names on every build and paint.
QString ZoneField::name(const QTimeZone& zone)
{
    static QMutex mutex;
    static QHash<QString, QHash<QByteArray, QString>> names;
    const QLocale locale;
    // Held to the end, as `forLocale` and `found` point into the shared hash, which another
    // thread's insert could move.
    const QMutexLocker lock(&mutex);
    QHash<QByteArray, QString>& forLocale = names[locale.name()];
    const auto found = forLocale.constFind(zone.id());
    if (found != forLocale.cend())
        return *found;
    const QString generic = zone.displayName(QTimeZone::GenericTime, QTimeZone::LongName, locale);
    const QString name = generic.isEmpty() ? QString::fromUtf8(zone.id()) : generic;
    forLocale.insert(zone.id(), name);
    return name;
}

ZoneList::ZoneList(QList<QTimeZone> zones, const QTimeZone& current, Pick pick, QWidget* parent)
    : DropRowList(parent)
{
    update(std::move(zones), current, std::move(pick));
}

void ZoneList::update(QList<QTimeZone> zones, const QTimeZone& current, Pick pick)
{
    m_rows.clear();
    m_rows.reserve(zones.size());
    for (const QTimeZone& zone : zones)
        m_rows.append({ zone, zone.id() == current.id() });
    m_pick = std::move(pick);
    clearHover();
    setFixedSize(sizeHint());
    updateRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

QSize ZoneList::sizeHint() const
{
    // No rows still get the height of one. Three rows give 3 × 26 + 8 = 86; nine would give 242,
    // so they are held to 240 and scroll.
    const int count = std::max<int>(int(m_rows.size()), 1);
    return { 260, std::min(240, count * rowHeight + 2 * pad) };
}

void ZoneList::paintRows(QPainter& painter, qsizetype first, qsizetype last)
{
    const QColor primary = WhenLook::primary(this);
    const QColor secondary = WhenLook::secondary(this);
    QFont text = font();
    text.setPixelSize(13);
    const QFont digits = WhenLook::digits(13);
    const QFontMetrics metrics(text);
    const QDateTime now = Clock::shared().now();
    for (qsizetype i = first; i < last; ++i) {
        const ZoneRow& zone = m_rows[i];
        const QRect inner = rowRect(i).adjusted(10, 0, -10, 0);
        const QString offsetText = ZoneRow::offset(zone.zone, now);
        const int offsetWidth = QFontMetrics(digits).horizontalAdvance(offsetText);
        painter.setFont(digits);
        painter.setPen(secondary);
        painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, offsetText);
        painter.setFont(text);
        // The offset is measured first and the name gets what is left: an inner width of 230 less
        // an offset of 50 and a gap of 6 leaves 174. A name 100 wide then leaves 174 − 106 = 68
        // for the city; a name that fills the room drops it.
        const int room = std::max(0, inner.width() - offsetWidth - 6);
        const QString name = metrics.elidedText(ZoneField::name(zone.zone), Qt::ElideRight, room);
        painter.setPen(primary);
        painter.drawText(
            QRect(inner.left(), inner.top(), room, inner.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
        const int nameWidth = metrics.horizontalAdvance(name) + 6;
        if (nameWidth < room) {
            painter.setPen(secondary);
            painter.drawText(QRect(inner.left() + nameWidth, inner.top(), room - nameWidth, inner.height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                metrics.elidedText(ZoneRow::city(zone.zone), Qt::ElideRight, room - nameWidth));
        }
    }
}

void ZoneList::pickRow(qsizetype row)
{
    if (!m_pick)
        return;
    const Pick pick = m_pick;
    pick(m_rows[row].zone);
}

ZoneField::ZoneField(const QTimeZone& zone, Pick pick, QWidget* parent)
    : TypedField(name(zone), DropAnchor::Edge::bottom, {}, {}, parent)
    , m_zone(zone)
    , m_pick(std::move(pick))
{
    // Set here and not passed to the base, as the handlers use `m_zone` and `m_pick`, which are
    // made after it. Typed text that names no zone never reaches the pick handler.
    setRead([this](const QString& typed) {
        if (const std::optional<QTimeZone> read = WhenTyping::zone(typed)) {
            const Pick apply = m_pick;
            apply(*read);
        }
    });
    setDrop([this](const QString& text, const std::function<void()>& close, QWidget* current) -> QWidget* {
        // Text equal to the field's own zone name counts as nothing typed, so the query is empty
        // rather than a search for that name.
        const QString query = text == name(m_zone) ? QString() : text;
        QList<QTimeZone> zones = WhenTyping::zones(query);
        ZoneList::Pick pick = [this, close](const QTimeZone& picked) {
            const Pick apply = m_pick;
            apply(picked);
            close();
        };
        if (auto* list = qobject_cast<ZoneList*>(current)) {
            list->update(std::move(zones), m_zone, std::move(pick));
            return list;
        }
        return new ZoneList(std::move(zones), m_zone, std::move(pick));
    });
}

void ZoneField::setZone(const QTimeZone& zone)
{
    // The drop function reads `m_zone` for the mark and for its comparison, so it changes before
    // the shown text does.
    m_zone = zone;
    setValue(name(zone));
}
