/*
 * Turns a booking into the texts of one list row and paints them on a rounded card.
 * BookingPlaces::of indexes the names by id, BookingRow::of resolves a booking against those
 * indexes into plain strings and flags, and paint draws from these alone, so a made row needs
 * neither the model nor the booking again. The height comes from the font and not from a row's
 * content, which lets a list place rows before their texts exist.
 */
#include "app/bookings/BookingRow.h"

#include "base/TimeText.h"
#include "model/core/CalendarModel.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "records/ResourceBooking.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"
#include "ui/style/TypesetCache.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Monospaced digits: this Qt sets no OpenType features, so the system's
// fixed-pitch face at the list's size.
const QFont& referenceFont()
{
    // Built at the first call and kept, so the size is the one the list font had then.
    static const QFont font = [] {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPixelSize(TolvaFont::listItem().pixelSize());
        return fixed;
    }();
    return font;
}

} // namespace

BookingPlaces BookingPlaces::of(CalendarModel& model)
{
    // A snapshot: later changes in the model reach it only through another call.
    BookingPlaces places;
    for (const Resource& resource : model.workspaces().resources())
        places.resourceNames.insert(resource.id, resource.name);
    for (const Structure& structure : model.structures().list())
        places.structureNames.insert(structure.id, structure.name);
    return places;
}

QString BookingPlaces::place(const ManagedBooking& booking) const
{
    // A resource booking without a resource id gives an empty text, and so does an id the index
    // lacks, since value() falls back to a default string.
    if (const ResourceBooking* resource = booking.resource())
        return resource->resourceId ? resourceNames.value(*resource->resourceId) : QString();
    const Booking& page = *booking.page();
    if (page.pageTitle)
        return *page.pageTitle;
    return structureNames.value(page.bookingTypeId);
}

QString BookingRow::capitalised(const QString& text)
{
    // Lowered first, so "ON HOLD" gives "On Hold" as well. Only whitespace starts a word:
    // "no-show" becomes "No-show".
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& character : result) {
        if (character.isSpace()) {
            wordStart = true;
            continue;
        }
        if (wordStart)
            character = character.toUpper();
        wordStart = false;
    }
    return result;
}

BookingRow BookingRow::of(const ManagedBooking& booking, const BookingPlaces& places)
{
    BookingRow row;
    const QString who = booking.who();
    row.who = who.isEmpty() ? u"—"_s : who;
    row.times = clock(booking.start()) + u"–"_s + clock(booking.end()) + u" · "_s + places.place(booking);
    row.reference = booking.reference().value_or(QString());
    const ResourceBooking* resource = booking.resource();
    row.clash = resource && resource->clashes && !resource->clashes->isEmpty();
    row.state = capitalised(booking.state());
    // Compared with the raw state, not row.state, whose "Confirmed" would not match.
    row.confirmed = booking.state() == u"confirmed"_s;
    return row;
}

double BookingRow::height()
{
    // A text 16.3 high gives 17 + 10 = 27; one 12 high gives 22 and is raised to 24.
    return std::max(minHeight, std::ceil(QFontMetricsF(TolvaFont::listItem()).height()) + 2 * topPadding);
}

void BookingRow::paint(
    QPainter& painter, const QRectF& frame, const TolvaPalette& palette, bool hover, TypesetCache& texts) const
{
    // The rows of a list share one painter, so pen and render hint are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(frame, radius, radius);
    painter.fillPath(card, hover ? palette.cardHover() : palette.card());

    // The texts come laid out from `texts`: a frame of rows seen before shapes nothing.
    const QFont font = TolvaFont::listItem();
    const QRectF inner = frame.adjusted(sidePadding, topPadding, -sidePadding, -topPadding);

    // The marks at the trailing edge first: they are never cut.
    double right = inner.right();
    const TypesetCache::Line& shownState = texts.line(state, font);
    // The coloured marks in shades that read on the card.
    const QColor ground = hover ? palette.cardHover() : palette.card();
    painter.setPen(confirmed ? readableOn(toColor(Theme::green()), ground) : palette.listItem());
    TypesetCache::draw(painter, shownState, font, right - shownState.width, inner);
    right -= shownState.width + spacing;
    if (clash) {
        const TypesetCache::Line& mark = texts.line(u"Clash"_s, font);
        painter.setPen(readableOn(toColor(Theme::danger()), ground));
        TypesetCache::draw(painter, mark, font, right - mark.width, inner);
        right -= mark.width + spacing;
    }
    // At least 8 of free space before the marks.
    right -= std::max(0.0, 8 - spacing);

    double left = inner.left();
    // Each text gets what the ones before it left over. With left 10 and right 300, a name 120
    // wide moves left to 130, and after the spacing the times have 164. Once left passes right the
    // room is 0, not negative.
    const auto drawCut = [&](const QString& text, const QFont& with, const QColor& ink) {
        const double room = std::max(0.0, right - left);
        const TypesetCache::Line& shown = texts.cut(text, with, room);
        painter.setPen(ink);
        TypesetCache::draw(painter, shown, with, left, inner);
        left += std::min(room, shown.width);
    };
    drawCut(who, font, palette.listItem());
    left += spacing;
    QColor secondary = palette.listSecondary();
    // The opacity multiplies the alpha the colour already has: 0.5 with 0.8 gives 0.4.
    secondary.setAlphaF(secondary.alphaF() * palette.listSecondaryOpacity());
    drawCut(times, font, secondary);
    if (!reference.isEmpty()) {
        left += detailSpacing;
        drawCut(reference, referenceFont(), secondary);
    }
    painter.restore();
}
