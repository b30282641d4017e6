/*
 * Keeps block labels, booking marks and the toolbar of selected marks in step with the snapshot
 * and the gesture in progress. Labels are pooled by item key and swept once their block no longer
 * wants one. Marks are copied and altered only when a slot is chosen, and the toolbar's place is
 * reported only when it changes.
 */
#include "canvas/CalendarCanvas.h"

#include <QPointer>

#include <cmath>

using namespace Qt::StringLiterals;

void CalendarCanvas::layoutLabels(bool dark)
{
    QSet<QString> seen;
    for (const GridItem& item : m_snapshot.blocks) {
        if (!item.labelAbove || !live(item))
            continue;
        // Noted before the label is looked up; the sweep below removes every label whose key was
        // not noted in this pass.
        seen.insert(item.key);
        std::shared_ptr<LabelLayer>& label = labelPool[item.key];
        if (!label) {
            label = LabelLayer::make();
            label->setName(u"label "_s + item.key);
            labels->addSublayer(label);
        }
        const bool hovered = m_hover.hoveredEvent == item.key && !drag;
        // Dragged or held, a label shows the times the block is drawn with.
        label->configure(shown(item), frameOf(item), scale(), hovered, dark);
    }
    for (auto it = labelPool.begin(); it != labelPool.end();) {
        if (!seen.contains(it.key())) {
            it.value()->removeFromSuperlayer();
            it = labelPool.erase(it);
        } else {
            ++it;
        }
    }
}

// Fills the booking mark of the chosen slot. A slot drag outranks slotPick, which outranks the
// snapshot's pick.
QList<GridItem> CalendarCanvas::shownMarks() const
{
    if (!m_snapshot.booking)
        return m_snapshot.marks;
    std::optional<Drag::Place> chosen = slotPick;
    if (!chosen && m_snapshot.bookingPick)
        chosen
            = Drag::Place { m_snapshot.bookingPick->day, m_snapshot.bookingPick->from, m_snapshot.bookingPick->from };
    if (drag && drag->kind == Drag::Kind::Slot)
        chosen = drag->live;
    if (!chosen)
        return m_snapshot.marks;
    QList<GridItem> marks = m_snapshot.marks;
    for (GridItem& mark : marks) {
        // Starts are compared with a tolerance: 540.3 matches a mark at 540, 540.5 does not.
        if (mark.key.startsWith(u"book:"_s) && mark.day == chosen->day && std::abs(mark.from - chosen->from) < 0.5)
            mark.fillAlpha = 1;
    }
    return marks;
}

void CalendarCanvas::placeMarkToolbar()
{
    std::optional<QRectF> toolbar;
    if (m_snapshot.marksEditable && !(drag && drag->moved)) {
        for (const GridItem& mark : m_snapshot.marks) {
            if (!mark.selected || !live(mark))
                continue;
            const QRectF rect = viewRect(frameOf(mark));
            const bool visible = rect.bottom() > overlayBottom() + 8 && rect.top() < height() && rect.right() > gutter
                && rect.left() < width();
            if (!visible)
                continue;
            // Of several selected marks the topmost wins, and the left one when tops are equal.
            if (!toolbar || rect.top() < toolbar->top()
                || (rect.top() == toolbar->top() && rect.left() < toolbar->left()))
                toolbar = rect;
        }
    }
    if (toolbar == m_reports.reportedToolbar)
        return;
    // Stored before the call is scheduled, so another pass with the same place does not schedule
    // it twice.
    m_reports.reportedToolbar = toolbar;
    // The canvas may be gone when the scheduled call runs; the guarded pointer then drops it.
    const QPointer<CalendarCanvas> self(this);
    FrameClock::shared().schedule(0, [self, markHover = actions.markHover, toolbar] {
        if (self)
            GridActions::call(markHover, toolbar);
    });
}

void CalendarCanvas::layoutEmblems()
{
    for (const auto& emblem : std::as_const(emblemPool))
        emblem->removeFromSuperlayer();
    emblemPool.clear();
}

void CalendarCanvas::placeEmblems()
{
    // No emblem bubble is placed: the pool stays empty.
}
