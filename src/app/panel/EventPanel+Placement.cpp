// The inspector controller: where the panel stands, its remembered docks,
// dragging, throwing and the spring, and the Command hover over the range panel.
#include "app/panel/EventPanel.h"
#include "app/range/RangeHalo.h"
#include "app/range/RangePanel.h"

#include "app/panel/PanelContent.h"
#include "app/panel/PanelOverlay.h"
#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/range/RangePanelSection.h"
#include "shared/AppProfile.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/style/Animation.h"
#include "ui/style/Motion.h"
#include "ui/style/ViewEffect.h"

#include <QCursor>
#include <QGuiApplication>

#include <cmath>
#include <utility>

using namespace inspector;

// ---- Coordinates: the window's own y-down space and the placement's y-up one ----

QRectF Inspector::toWindow(const QRectF& up) const
{
    // The flip needs the window's height, so without a parent the rectangle comes back as it was.
    // The same holds for the way back.
    return m_parent ? flipped(up, m_parent->height()) : up;
}

QRectF Inspector::fromWindow(const QRectF& down) const
{
    return m_parent ? flipped(down, m_parent->height()) : down;
}

QRectF Inspector::card() const
{
    // A missing panel gives a null rectangle. The card is the panel without its shadow margin, so
    // the margin comes off before the flip.
    if (!m_panel)
        return {};
    return fromWindow(QRectF(m_panel->geometry()).adjusted(shadowInset, shadowInset, -shadowInset, -shadowInset));
}

QRectF Inspector::cardInWindow() const
{
    return m_panel ? toWindow(card()) : QRectF();
}

// Takes the card in y-up space and adds the shadow margin that `card()` takes off. The result is
// rounded outward to whole pixels, so `card()` can read back slightly more than was set.
void Inspector::setCard(const QRectF& card)
{
    if (!m_panel)
        return;
    const QRectF down = toWindow(card).adjusted(-shadowInset, -shadowInset, shadowInset, shadowInset);
    m_panel->setGeometry(down.toAlignedRect());
}

void Inspector::setCardOrigin(QPointF origin)
{
    const QRectF now = card();
    setCard(QRectF(origin, now.size()));
}

// The model's rectangle is in screen coordinates; this moves it into the window's y-down space.
// Callers still pass it through `fromWindow` before `place`.
QRectF Inspector::rangePanelRect() const
{
    if (!m_model || !m_parent)
        return {};
    return m_model->rangePanel().rangePanelRect().translated(-QPointF(m_parent->mapToGlobal(QPoint(0, 0))));
}

Frame Inspector::frame() const
{
    Frame f;
    if (!m_parent)
        return f;
    const double height = m_parent->height();
    f.window = QRectF(0, 0, m_parent->width(), height);
    // The panel lives inside the window: the window is its whole screen.
    f.screen = f.window;
    const QRectF calendarFrame = m_model ? m_model->calendarFrame() : QRectF();
    // A calendar frame without width is passed on as a null rectangle, leaving `calendarRect` with
    // the window alone to go by.
    f.calendar = calendarRect(f.window, calendarFrame.width() > 0 ? flipped(calendarFrame, height) : QRectF());
    double sidebar = 0;
    // A reveal value, when there is one, wins over the shown flag. Otherwise the sidebar counts as
    // `editorWidth` when shown and 0 when hidden.
    if (m_model)
        sidebar = m_model->sidebarReveal().value_or(m_model->sidebarShown() ? editorWidth : 0);
    f.leftEdge = leftEdge(f.window, sidebar);
    f.narrow = m_model && m_model->widthClass() != CalendarModel::WidthClass::Regular;
    return f;
}

// ---- Docks ----

Inspector::Dock Inspector::savedDock(const QString& key, Dock fallback)
{
    return Dock::parse(AppProfile::defaults().string(key), fallback);
}

void Inspector::saveDock(Dock dock, const QString& key)
{
    AppProfile::defaults().set(key, dock.stored());
}

void Inspector::setEventDock(Dock dock)
{
    m_eventDock = dock;
    saveDock(dock, eventDockKey());
}

void Inspector::setEditorDock(Dock dock)
{
    m_editorDock = dock;
    saveDock(dock, editorDockKey());
}

bool Inspector::floatingEditor() const
{
    return m_model && m_model->editState().edit() && !m_model->editorDocked();
}

// A floating editor counts only while there is neither a selection nor an own booking. This test
// picks the width and which remembered dock is used.
bool Inspector::editorShown() const
{
    return floatingEditor() && !m_model->editState().selection() && !m_model->editState().ownBooking();
}

Inspector::Dock Inspector::dock() const
{
    return editorShown() ? m_editorDock : m_eventDock;
}

// Branches on the same test as `dock()`, so a throw is stored in the dock that the next placement
// reads.
void Inspector::setDock(Dock dock)
{
    if (editorShown())
        setEditorDock(dock);
    else
        setEventDock(dock);
}

// ---- Placement ----

QSizeF Inspector::contentSize() const
{
    const double w = editorShown() && !pinned() ? editorWidth : width;
    // The panel gets its new width before its fitting height is asked for, so the height is that
    // of the rows at this width. This means the method resizes the panel although it is const.
    if (m_panel && m_panel->width() != int(w + 2 * shadowInset))
        m_panel->resize(int(w + 2 * shadowInset), std::max(m_panel->height(), int(2 * shadowInset + leastHeight)));
    const double fitting = m_panel ? m_panel->fittingHeight() : 0;
    // The size returned is the card's, without the shadow margins, and is never lower than
    // `leastHeight`.
    return QSizeF(w, std::max(leastHeight, fitting - 2 * shadowInset));
}

// Sizes, positions and shows the panel. `target` is in y-up space, and a null one means there is
// nothing to stand beside or keep clear of.
void Inspector::place(const QRectF& target)
{
    if (!m_panel || !m_content || !m_parent)
        return;
    // Leaving the range panel must end its hover fade first: this brings the fade's target back to
    // 1, which the visibility test below reads.
    if (!pinned())
        commandHover();
    const QSizeF size = contentSize();
    // A panel that is fading out counts as not visible, so it is put straight at its new place
    // instead of springing there.
    const bool wasVisible = m_panel->isVisible() && m_fade.target() > 0;
    const Frame f = frame();

    if (pinned() && target.width() > 0) {
        stopSpring();
        // While a range is being drafted the earlier choice stands. Otherwise two or more ranges
        // dock the panel at the top right, and a single one has it beside the range.
        if (!(m_model && m_model->gridDrafts().drafting()))
            m_rangeDocked = m_model && m_model->pickedRanges().editRanges().size() > 1;
        const QRectF frameRect
            = m_rangeDocked ? docked(size, Dock { Side::Right, Row::Top }, f) : besideRange(target, size, f);
        if (m_model) {
            // True when the panel stands left of the range, or is docked: a right edge at 400 with
            // a range starting at 410 gives true. The content is rebuilt only when this side
            // changes.
            const bool left = m_rangeDocked || frameRect.right() <= target.left();
            if (left != m_rangeLeft) {
                m_rangeLeft = left;
                install(inspectorcontent::rangePanel(*m_model, m_rangeLeft));
            }
        }
        setCard(frameRect);
        // The glow stands around the choices' column, on the side that faces the range.
        if (m_model && !m_model->gridDrafts().drafting() && m_parent) {
            const QRectF panel = toWindow(frameRect);
            // With the panel on the left, the column is its rightmost part: a panel ending at 700
            // with a column 200 wide would start the glow at 500.
            const double x = m_rangeLeft ? panel.right() - RangePanel::width : panel.left();
            RangeHalo::shared().show(QRectF(x, panel.top(), RangePanel::width, panel.height()), m_parent, m_panel);
        } else {
            RangeHalo::shared().hide(Motion::t(0.3));
        }
    } else {
        RangeHalo::shared().hide(0);
        const std::optional<QRectF> clearOf = target.isNull() ? std::nullopt : std::optional<QRectF>(target);
        // The dock that keeps clear of the target goes into `m_shownDock` only. The remembered
        // dock is not overwritten by a passing obstacle.
        const Dock d = dockClear(clearOf, size, dock(), f);
        const std::optional<QRectF> beside = besideWindow(size, f);
        const QRectF frameRect = beside.value_or(docked(size, d, f));
        const QRectF now = card();
        // In y-up space `bottom()` is the card's upper edge on screen. A card from 400 to 700 that
        // shrinks to 200 high starts at 500, so its upper edge stays at 700 while its height
        // changes.
        const QRectF keepingTop(now.left(), now.bottom() - frameRect.height(), frameRect.width(), frameRect.height());
        // A first showing goes straight to its place, and leftover velocity is dropped so that no
        // later spring inherits it.
        if (!wasVisible && !m_dragging) {
            stopSpring();
            m_velocity = {};
            m_shownDock = d;
            setCard(frameRect);
        } else if (beside && !m_dragging && !springing()) {
            setCard(frameRect);
        } else if (m_dragging) {
            // During a drag the pointer decides the position, so only the size follows the
            // content, with the upper edge held.
            setCard(QRectF(now.left(), now.bottom() - size.height(), size.width(), size.height()));
        } else if (m_shownDock && *m_shownDock != d) {
            m_shownDock = d;
            // The resize comes before `startSpring`, which takes the card's current origin as its
            // starting point.
            setCard(keepingTop);
            m_velocity = {};
            startSpring(frameRect.topLeft());
        } else {
            // A running spring is aimed at the new place and keeps its velocity, as `m_velocity`
            // is not cleared here. `m_springNext` starts one only when the card has somewhere to
            // go.
            const bool bySpring = springing() || (m_springNext && now.topLeft() != frameRect.topLeft());
            m_shownDock = d;
            if (bySpring) {
                setCard(keepingTop);
                startSpring(frameRect.topLeft());
            } else {
                setCard(frameRect);
            }
        }
    }

    m_panel->raise();
    // Drop-downs hung from the card's fields (overlays in the same window) stay over it.
    if (QWidget* holder = m_panel->parentWidget())
        for (TolvaPopover* popover : holder->findChildren<TolvaPopover*>(Qt::FindDirectChildrenOnly))
            if (popover->isOpen() && popover->anchor() && m_panel->isAncestorOf(popover->anchor()))
                popover->raise();
    if (!m_panel->isVisible() || m_fade.target() < 1) {
        m_panel->show();
        ViewEffect* effect = ViewEffect::on(m_panel);
        QPointer<Inspector> self(this);
        const double from = wasVisible ? m_fade.value() : 0;
        m_fade.start(from, 1, Animation::linear(pinned() ? 0 : 0.12), [self, effect] {
            if (self)
                effect->setOpacity(self->m_fade.value());
        });
    }
    // The hover test reads the panel's visibility, its position and the glow's area, so for the
    // range panel it runs after all three are set.
    if (pinned())
        commandHover();
}

// Places the panel for whatever the model holds now: booking or floating editor first, then
// ranges, then the selection.
void Inspector::fit()
{
    if (!m_panel || !m_panel->isVisible() || !m_parent || !m_model)
        return;
    const CalendarModel& model = *m_model;
    if (model.editState().ownBooking() || (floatingEditor() && !model.editState().selection()))
        place(QRectF());
    else if (pinned())
        place(fromWindow(rangePanelRect()));
    else if (const auto selection = model.editState().selection())
        place(fromWindow(selection->rect.translated(-QPointF(m_parent->mapToGlobal(QPoint(0, 0))))));
}

// Unlike `fit`, this moves the panel only if `m_shownKey` matches what the model holds, except for
// ranges. A panel still showing one event does not jump to the place of another.
void Inspector::reposition()
{
    if (!m_model || !m_parent || !m_panel || !m_panel->isVisible() || !m_content || m_model->calendarCovered())
        return;
    const CalendarModel& model = *m_model;
    if (model.editState().ownBooking()) {
        if (m_shownKey == u"booking")
            place(QRectF());
    } else if (floatingEditor() && !model.editState().selection()) {
        if (m_shownKey && m_shownKey->startsWith(u"edit:"))
            place(QRectF());
    } else if (pinned()) {
        place(fromWindow(rangePanelRect()));
    } else if (const auto selection = model.editState().selection(); selection && selection->key == m_shownKey) {
        place(fromWindow(selection->rect.translated(-QPointF(m_parent->mapToGlobal(QPoint(0, 0))))));
    }
}

void Inspector::windowSettled()
{
    // A series of resizes re-fits the panel once, a quarter second after the last.
    if (m_settle)
        FrameClock::shared().cancel(m_settle);
    QPointer<Inspector> self(this);
    m_settle = FrameClock::shared().schedule(0.25, [self] {
        if (!self)
            return;
        // Cleared first, so a later resize does not try to cancel a timer that has already run.
        self->m_settle = 0;
        // Set only around this one call; left on, it would make later placements spring too.
        self->m_springNext = true;
        self->fit();
        self->m_springNext = false;
    });
}

// ---- Keeping today in view ----

void Inspector::clearToday()
{
    if (!m_model || !m_panel || m_model->month())
        return;
    const Frame f = frame();
    const QSizeF size = card().size();
    if (besideWindow(size, f))
        return;
    CalendarModel& model = *m_model;
    const Calendar cal = model.calendar();
    const QDate today = cal.dateOf(Clock::shared().now());
    const QList<QDateTime> days = model.days();
    int index = -1;
    for (int i = 0; i < days.size(); ++i)
        if (cal.dateOf(days[i]) == today)
            index = i;
    if (index < 0)
        return;
    const QRectF covering = docked(size, m_editorDock, f);
    if (const auto shift = todayShift(index, model.dayCount(), covering, f.calendar)) {
        const QDateTime was = model.anchor();
        model.navigation().shift(*shift);
        // Both anchors are kept: the first to return to, the second to tell whether the days have
        // been moved since.
        m_movedDays = std::make_pair(was, model.anchor());
    }
}

void Inspector::putBackDays()
{
    if (!m_movedDays || !m_model)
        return;
    // The record is used up even if the checks below stop the return, so an old shift cannot be
    // undone later.
    const auto [was, to] = *std::exchange(m_movedDays, std::nullopt);
    CalendarModel& model = *m_model;
    // Days the user has navigated meanwhile stay where they are.
    if (model.anchor() != to || model.month())
        return;
    // Counts from the moved anchor to the earlier one: after a shift from the 10th to the 12th,
    // this goes back two days.
    model.navigation().shift(int(model.calendar().daysBetween(to, was)));
}

// ---- Dragging, throw and spring ----

void Inspector::beginDrag(QPointF pointer)
{
    if (!m_panel || pinned())
        return;
    stopSpring();
    m_dragging = true;
    const QPointF up = fromWindow(QRectF(pointer, QSizeF())).topLeft();
    // The grip is the pointer's offset from the card's origin. With the pointer at (250, 600) and
    // the origin at (200, 500) it is (50, 100), and moving the pointer to (260, 590) puts the
    // origin at (210, 490).
    m_grab = up - card().topLeft();
    m_samples.clear();
}

void Inspector::dragged(QPointF pointer)
{
    if (!m_dragging || !m_panel)
        return;
    moveTo(fromWindow(QRectF(pointer, QSizeF())).topLeft() - m_grab);
}

void Inspector::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    release();
}

// Leaves the card where it is, with no throw and no change to the remembered dock.
void Inspector::cancelDrag()
{
    m_dragging = false;
    m_samples.clear();
}

// The swipe's counterpart to the pointer drag. `by` is added to the origin directly, so it is in
// y-up space. Movement without a beginning is ignored, and one event may both begin and end a
// swipe.
void Inspector::swiped(QPointF by, bool began, bool ended)
{
    if (!m_panel || pinned())
        return;
    if (began) {
        stopSpring();
        m_dragging = true;
        m_samples.clear();
    }
    if (!m_dragging)
        return;
    if (!by.isNull())
        moveTo(card().topLeft() + by);
    if (ended) {
        m_dragging = false;
        release();
    }
}

void Inspector::moveTo(QPointF origin)
{
    setCardOrigin(origin);
    addSample(m_samples, Sample { FrameClock::shared().now(), origin });
}

void Inspector::release()
{
    if (!m_panel || !m_parent)
        return;
    // Only the movement of the last moments throws: a drag held still before
    // the release lands where it is.
    const double released = FrameClock::shared().now();
    m_samples.removeIf([released](const Sample& sample) { return sample.t < released - sampleAge; });
    m_velocity = throwVelocity(m_samples);
    const Frame f = frame();
    const QRectF now = card();
    const QPointF centre = projectedCentre(now, m_velocity);
    const Row row = throwRow(centre.y(), f.calendar);
    // Where the card fits beside the window it springs back there, and the throw changes no dock.
    if (const auto beside = besideWindow(now.size(), f)) {
        startSpring(beside->topLeft());
        return;
    }
    const Dock thrown { throwSide(centre.x(), f.calendar, now.width()), row };
    setDock(thrown);
    // Recorded at once, so the next `place` sees no change of dock and does not reset the velocity
    // of the throw.
    m_shownDock = thrown;
    startSpring(docked(now.size(), thrown, f).topLeft());
}

// Starts from the card's current origin with whatever `m_velocity` holds, which is how a throw
// carries on into the spring. With reduced motion the card jumps to the target.
void Inspector::startSpring(QPointF target)
{
    stopSpring();
    if (!m_parent)
        return;
    if (Motion::reduced()) {
        setCardOrigin(target);
        return;
    }
    m_springTarget = target;
    m_springAt = card().topLeft();
    m_springLast = FrameClock::shared().now();
    QPointer<Inspector> self(this);
    m_spring = FrameClock::shared().subscribe([self](double now) {
        if (self)
            self->springTick(now);
    });
}

void Inspector::stopSpring()
{
    if (m_spring)
        FrameClock::shared().unsubscribe(std::exchange(m_spring, 0));
}

void Inspector::springTick(double now)
{
    if (!m_panel || !m_parent) {
        stopSpring();
        return;
    }
    // A late frame counts for at most `springLongestStep`, so a stall does not fling the card in
    // one large step.
    const double dt = std::min(now - m_springLast, springLongestStep);
    m_springLast = now;
    const SpringState next = springStep(SpringState { m_springAt, m_velocity }, m_springTarget, dt);
    m_velocity = next.v;
    // The exact position is kept here, because the panel's geometry holds whole pixels and reading
    // it back would lose the fractions.
    m_springAt = next.p;
    if (springRests(next, m_springTarget)) {
        // Ends exactly on the target rather than on the last step, which is only near it.
        setCardOrigin(m_springTarget);
        stopSpring();
    } else {
        setCardOrigin(next.p);
    }
}

// ---- Command hover over the range panel ----

void Inspector::commandHover()
{
    // Qt reports the Command key as `ControlModifier` on macOS.
    const bool command = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    const bool range = pinned();
    // While the key is held over a range panel, this method runs again on each frame. The call
    // that finds the key released or the panel no longer pinned ends the watch and fades the panel
    // back in.
    if (command && range && !m_commandWatch) {
        QPointer<Inspector> self(this);
        m_commandWatch = FrameClock::shared().subscribe([self](double) {
            if (self)
                self->commandHover();
        });
    } else if (!(command && range) && m_commandWatch) {
        FrameClock::shared().unsubscribe(std::exchange(m_commandWatch, 0));
    }
    bool over = command && range && m_model && !m_model->gridDrafts().drafting() && m_panel && m_panel->isVisible();
    if (over && m_parent) {
        // The pointer is compared with rectangles because a faded panel receives no mouse events
        // that could tell when it leaves.
        const QPoint pointer = m_parent->mapFromGlobal(QCursor::pos());
        const std::optional<QRectF> halo = RangeHalo::shared().area();
        over = cardInWindow().contains(pointer) || (halo && halo->contains(pointer));
    }
    fadeRange(over);
}

void Inspector::fadeRange(bool faded)
{
    // The watch calls this on each frame, so an unchanged state must return here or the fade would
    // keep restarting.
    if (faded == m_rangeFaded || !m_panel)
        return;
    m_rangeFaded = faded;
    RangeHalo::shared().fade(faded);
    // Faded, clicks pass through to the calendar below.
    m_panel->setAttribute(Qt::WA_TransparentForMouseEvents, faded);
    ViewEffect* effect = ViewEffect::on(m_panel);
    QPointer<Inspector> self(this);
    // Starts from the current opacity, so a fade turned round at 0.4 goes on from 0.4 without a
    // jump.
    m_fade.start(m_fade.value(), faded ? 0 : 1, Animation::linear(Motion::reduced() ? 0 : 0.12), [self, effect] {
        if (self)
            effect->setOpacity(self->m_fade.value());
    });
}
