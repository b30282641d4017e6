/*
 * Lays out what is drawn over the grid: range bands with their times, stripes repainted inside
 * ranges and link spans, and the time cursor line. The range and stripe passes read the snapshot,
 * grow a pool of layers in m_overlays when it is too small, and hide the surplus instead of
 * removing it. Ranges and links share litStripes, each with its own pool. The link pass also
 * stores the painted rects in linkHits, which the link lookups read, so those lookups answer for
 * the geometry of the last layoutLinks call.
 */
#include "base/TimeText.h"
#include "canvas/CalendarCanvas.h"
#include "canvas/Transaction.h"
#include "grid/GridLayout.h"
#include "ui/style/Color.h"
#include "ui/style/Motion.h"
#include "ui/style/Theme.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

// Callers choose the strength themselves through the alpha: 0.1 for bands, 0.7 for times, 0.35 for
// the cursor line.
RGB CalendarCanvas::editGrey() const
{
    return m_snapshot.dark ? Theme::inkDark() : Theme::ink();
}

// Shows the held ranges if a gesture holds some, else the snapshot's, combined with the range
// being dragged. All-day ranges become one band each in the header; timed ranges are split into
// day pieces with a band per piece in the body.
void CalendarCanvas::layoutRange()
{
    const QList<GridRange>& base = m_gesture.held.ranges ? *m_gesture.held.ranges : m_snapshot.ranges;
    // Stays empty until a ranging drag has moved, so a plain click draws no new band.
    std::optional<GridRange> liveRange;
    if (m_gesture.drag && m_gesture.drag->moved && m_gesture.drag->ranging) {
        if (m_gesture.drag->kind == Drag::Kind::Draw)
            liveRange = m_gesture.drag->range;
        else if (m_gesture.drag->kind == Drag::Kind::AllDayDraw && m_gesture.drag->span)
            liveRange = GridRange { m_gesture.drag->span->first, 0, m_gesture.drag->span->last, 1440, true };
    }
    // With Ctrl down at the press the dragged range joins the existing ones; without it the base
    // is an empty list, so the dragged range appears alone and the old ones vanish while dragging.
    const QList<GridRange> shown
        = liveRange ? GridRange::adding(*liveRange, m_press.pressWithCommand ? base : QList<GridRange>()) : base;
    QList<GridRange> timed;
    QList<DayPiece> timedPieces;
    QList<GridRange> allDay;
    QList<DayPiece> allPieces;
    for (const GridRange& range : shown) {
        // Pieces of all-day ranges are collected too, because litRange lights stripes under both
        // sorts while the body bands use timedPieces alone.
        allPieces += range.pieces();
        if (range.allDay) {
            allDay.append(range);
        } else {
            timed.append(range);
            timedPieces += range.pieces();
        }
    }

    // Without this, moving or hiding a band would animate implicitly and the bands would trail
    // behind the pointer.
    Transaction transaction;
    transaction.setDisableActions(true);
    const QColor band = toColor(editGrey(), 0.1);
    // The pool grows and is not shrunk; the loop below hides the layers past the current count.
    while (m_overlays.allDayRangeBands.size() < std::size_t(allDay.size())) {
        auto layer = named(u"allDayRange"_s);
        layer->setZPosition(-1);
        m_layers.headerContent->addSublayer(layer);
        m_overlays.allDayRangeBands.push_back(layer);
    }
    for (std::size_t i = 0; i < m_overlays.allDayRangeBands.size(); ++i) {
        Layer& layer = *m_overlays.allDayRangeBands[i];
        layer.setHidden(qsizetype(i) >= allDay.size());
        if (layer.isHidden())
            continue;
        const GridRange& r = allDay[qsizetype(i)];
        // toDay is inclusive, hence the + 1: days 2 to 4 give a band three day widths wide.
        layer.setFrame(QRectF(x(r.fromDay, 0, 0), dateRow, (r.toDay - r.fromDay + 1) * dayWidth(), allDayExtent() - 1));
        layer.setFillColor(band);
    }
    while (m_overlays.rangeBands.size() < std::size_t(timedPieces.size())) {
        auto layer = named(u"range"_s);
        layer->setZPosition(8.6);
        m_layers.bodyContent->addSublayer(layer);
        m_overlays.rangeBands.push_back(layer);
    }
    for (std::size_t i = 0; i < m_overlays.rangeBands.size(); ++i) {
        Layer& layer = *m_overlays.rangeBands[i];
        layer.setHidden(qsizetype(i) >= timedPieces.size());
        if (layer.isHidden())
            continue;
        const DayPiece& piece = timedPieces[qsizetype(i)];
        // A very short piece still gets 2 px of height, so a range that has just begun stays
        // visible.
        layer.setFrame(
            QRectF(x(piece.day, 0, 0), y(piece.from), dayWidth(), std::max(2.0, y(piece.to) - y(piece.from))));
        layer.setFillColor(band);
    }
    litRange(allPieces);

    // One text per timed range, not per piece. An empty list here makes the loop below hide the
    // texts already made.
    const QList<GridRange> texts = m_snapshot.rangeTimeHidden ? QList<GridRange>() : timed;
    while (m_overlays.rangeTimes.size() < std::size_t(texts.size())) {
        auto text = TextLayer::make();
        text->setName(u"rangeTime"_s);
        text->setFont(TextLayer::systemFont(11, QFont::DemiBold));
        m_overlays.rangeTimes.push_back(text);
    }
    // Index in rangeBands of the first band of the current range. Bands follow the order of
    // timedPieces, so ranges with 2 and 1 pieces put their texts into bands 0 and 2. Skipped
    // ranges have no pieces and leave the index alone.
    qsizetype pieceCount = 0;
    for (std::size_t i = 0; i < m_overlays.rangeTimes.size(); ++i) {
        TextLayer& text = *m_overlays.rangeTimes[i];
        const GridRange* r = qsizetype(i) < texts.size() ? &texts[qsizetype(i)] : nullptr;
        // A range without pieces (one that ends before it starts) has no band to show its time in.
        const qsizetype pieces = r ? r->pieces().size() : 0;
        if (pieces == 0) {
            text.setHidden(true);
            continue;
        }
        const std::shared_ptr<Layer>& owner = m_overlays.rangeBands[std::size_t(pieceCount)];
        pieceCount += pieces;
        // The text is a child of its band and moves with it. Its owner changes when an earlier
        // range gains or loses a piece.
        if (text.superlayer() != owner.get())
            owner->addSublayer(m_overlays.rangeTimes[i]);
        text.setHidden(false);
        const QDateTime start = date(r->fromDay, r->from);
        const QDateTime end = date(r->toDay, r->to);
        if (r->fromDay == r->toDay) {
            text.setString(timeRange(start, end));
        } else {
            // The short weekday with the time of day, ordered as the locale orders them.
            text.setString(QString(dayAndTimeText(start, "EEE") + u" – "_s + dayAndTimeText(end, "EEE")));
        }
        text.setContentsScale(scale());
        // Starts the text beside the stripes where stripes are drawn. The condition is the
        // opposite of the one that makes litStripes paint nothing.
        const double inset = !m_snapshot.blocksShown || m_snapshot.stripesKept
            ? GridLayout::besideStripes(m_snapshot, r->fromDay, m_snapshot.regularStripes)
            : 0;
        const double left = inset + 6;
        // Coordinates are relative to the band. In a very narrow column the width stops at 0
        // instead of going negative.
        text.setFrame(QRectF(left, 3, std::max(0.0, owner->frame().width() - left - 4), 14));
        text.setForegroundColor(toColor(editGrey(), 0.7));
    }
}

// Calls litStripes even with no spans, since that call is what hides the clips left from an
// earlier pass when lighting is turned off.
void CalendarCanvas::litRange(const QList<DayPiece>& pieces)
{
    QList<LitSpan> spans;
    if (m_snapshot.rangeLit) {
        for (const DayPiece& piece : pieces)
            spans.append({ piece.day, piece.from, piece.to, std::nullopt });
    }
    litStripes(spans, 8.65, m_overlays.rangeClips);
}

// Paints the solid, unselected stripes that overlap the spans, cut to each span. Returns the
// visible rects in body coordinates, each with the index of its span in the caller's list. The
// pool `clips` belongs to one caller, because every layer in it is reused or hidden here.
QList<std::pair<QRectF, qsizetype>> CalendarCanvas::litStripes(
    const QList<LitSpan>& spans, double z, std::vector<std::shared_ptr<Layer>>& clips)
{
    QList<std::pair<LitSpan, qsizetype>> used;
    if (!(m_snapshot.blocksShown && !m_snapshot.stripesKept)) {
        // k keeps the caller's index after days are dropped: if the middle one of three spans is
        // not live, the entries carry 0 and 2.
        for (qsizetype k = 0; k < spans.size(); ++k) {
            if (live(spans[k].day))
                used.append({ spans[k], k });
        }
    }
    while (clips.size() < std::size_t(used.size())) {
        auto clip = named(u"litClip"_s);
        clip->setZPosition(z);
        // Cuts the stripes at the span's ends, so a stripe that runs on beyond the span is lit
        // just within it.
        clip->setMasksToBounds(true);
        m_layers.bodyContent->addSublayer(clip);
        clips.push_back(clip);
    }
    QList<std::pair<QRectF, qsizetype>> lit;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        Layer& clip = *clips[i];
        // The stripe layers are rebuilt on each pass; without this they would pile up in the
        // reused clip.
        clip.removeAllSublayers();
        clip.setHidden(qsizetype(i) >= used.size());
        if (clip.isHidden())
            continue;
        const auto& [span, k] = used[qsizetype(i)];
        const QRectF clipFrame(x(span.day, 0, 0), y(span.from), dayWidth(), std::max(0.0, y(span.to) - y(span.from)));
        clip.setFrame(clipFrame);
        for (const GridStripe& stripe : m_snapshot.stripes) {
            // Overlap is strict at both ends: a stripe ending at 600 is not lit by a span that
            // starts at 600. A span without a structure id accepts stripes of any structure.
            if (!stripe.solid || stripe.day != span.day || !(stripe.from < span.to && span.from < stripe.to)
                || selectedStripe(stripe) || (span.structureId && stripe.structureId != *span.structureId))
                continue;
            QRectF r = stripeFrame(stripe);
            if (Theme::compact && !m_transitions.focusShown && !m_snapshot.regularStripes)
                r.adjust(1, 0, -1, 0);
            // Rounded like the stripe itself: square where its track runs on beyond it.
            const QList<GridStripe> tracks = m_index.tracks.value(stripeKey(stripe));
            const GridStripe* track = nullptr;
            for (const GridStripe& piece : tracks) {
                if (piece.lane == stripe.lane && piece.from < stripe.to && stripe.from < piece.to) {
                    track = &piece;
                    break;
                }
            }
            // An end is rounded where the stripe reaches its track's end, within half a minute. A
            // stripe from 540 to 600 on a track from 480 to 600 has a square top and a round
            // bottom. With no track both ends are round.
            const bool top = !track || stripe.from <= track->from + 0.5;
            const bool bottom = !track || stripe.to >= track->to - 0.5;
            auto layer = Layer::make();
            // Sublayers are placed relative to the clip, so the clip's corner is subtracted from
            // the body frame.
            layer->setFrame(r.translated(-clipFrame.topLeft()));
            layer->setCornerRadius(m_transitions.focusShown ? std::min(GridLayout::eventRadius, r.width() / 2)
                                                            : GridLayout::stripeWidth / 2);
            layer->setMaskedCorners(corners(top, bottom));
            layer->setFillColor(toColor(stripe.color));
            clip.addSublayer(layer);
            // Trimmed to the clip, so the part of a stripe that is cut off cannot be hit either.
            lit.append({ r.intersected(clipFrame), k });
        }
    }
    return lit;
}

// Lights the linked stripes and rebuilds the hit rects from the same geometry. An empty structure
// id becomes nullopt, which litStripes takes as any structure.
void CalendarCanvas::layoutLinks()
{
    QList<LitSpan> spans;
    for (const GridLinkSpan& span : m_snapshot.linkSpans)
        spans.append({ span.day, span.from, span.to,
            span.structureId.isEmpty() ? std::nullopt : std::optional(span.structureId) });
    m_overlays.linkHits.clear();
    // spans has one entry per link span in the same order, so k also indexes linkSpans.
    for (const auto& [rect, k] : litStripes(spans, 8.62, m_overlays.linkClips))
        m_overlays.linkHits.append({ rect, m_snapshot.linkSpans[k].token });
}

// Takes a body point. Stripes are thin, so each rect is widened by 3 px on both sides; a token
// with several stripes under the point is listed once.
QStringList CalendarCanvas::linksUnder(QPointF point) const
{
    QStringList tokens;
    for (const auto& [rect, token] : m_overlays.linkHits) {
        if (rect.adjusted(-3, 0, 3, 0).contains(point) && !tokens.contains(token))
            tokens.append(token);
    }
    return tokens;
}

// Takes a view point and returns nullopt instead of an empty list, so a caller that gets a value
// may read its first token. Booking mode, the gutter and the header area have no links.
std::optional<QStringList> CalendarCanvas::linksAt(QPointF point) const
{
    if (m_snapshot.booking || point.x() < gutter || point.y() < overlayBottom())
        return std::nullopt;
    const QStringList tokens = linksUnder(bodyPoint(point));
    if (tokens.isEmpty())
        return std::nullopt;
    return tokens;
}

void CalendarCanvas::layoutNamePill()
{
    // The pill is kept in the tree but never shown.
    if (!m_overlays.namePill->superlayer()) {
        m_layers.bodyContent->addSublayer(m_overlays.namePill);
        m_overlays.namePill->addSublayer(m_overlays.namePillText);
    }
    m_overlays.namePill->setHidden(true);
}

// Moves the line to the snapshot's cursor time and, when that time changes, shows it at full
// strength and restarts the delayed fade. Once faded, it asks for the cursor to be cleared through
// actions.clearCursor.
void CalendarCanvas::layoutCursor()
{
    FrameClock& clock = FrameClock::shared();
    if (!m_snapshot.cursor) {
        m_overlays.cursorLine->setHidden(true);
        // Forgetting the shown time lets the same time count as new if the cursor comes back to
        // it.
        m_timeMarks.cursorShown.reset();
        clock.cancel(m_timeMarks.cursorFade);
        m_timeMarks.cursorFade = 0;
        return;
    }
    const auto [day, minute] = *m_snapshot.cursor;
    if (!m_overlays.cursorLine->superlayer()) {
        m_layers.bodyContent->addSublayer(m_overlays.cursorLine);
        m_overlays.cursorLine->setZPosition(9);
    }
    m_overlays.cursorLine->setHidden(false);
    const QDateTime t = date(day, minute);
    // A relayout at an unchanged time leaves the timer and a running fade alone; just the frame
    // below is updated.
    if (m_timeMarks.cursorShown != t) {
        m_timeMarks.cursorShown = t;
        const int run = ++m_timeMarks.cursorRun;
        // A fade may be under way from the previous time, so it is removed before the opacity goes
        // back to 1.
        m_overlays.cursorLine->removeAnimation(LayerKey::Opacity);
        m_overlays.cursorLine->setOpacity(1);
        clock.cancel(m_timeMarks.cursorFade);
        const QPointer<CalendarCanvas> self(this);
        m_timeMarks.cursorFade = clock.schedule(5, [self, run] {
            if (!self)
                return;
            // The timer has fired, so its handle is dropped before a later layout could try to
            // cancel it.
            self->m_timeMarks.cursorFade = 0;
            Transaction transaction;
            transaction.setCompletion([self, run] {
                // A newer time raises cursorRun, so the end of an older fade does not clear the
                // newer cursor.
                if (self && self->m_timeMarks.cursorRun == run)
                    GridActions::call(self->actions.clearCursor);
            });
            transaction.setAnimation(Animation::easeOut(Motion::t(0.4)));
            self->m_overlays.cursorLine->setOpacity(0);
        });
    }
    // 2 px high and centred on the minute, with 1 px left free on either side of the day column.
    m_overlays.cursorLine->setFrame(QRectF(x(day, 0, 1), y(minute) - 1, dayWidth() - 2, 2));
    m_overlays.cursorLine->setCornerRadius(1);
    m_overlays.cursorLine->setFillColor(toColor(editGrey(), 0.35));
}
