// The window-width animator: widening, narrowing back, sidebar slides, swipes.
#include "app/WindowWidth.h"

#include "app/WidgetWindowFrame.h"
#include "app/signin/GoogleSignIn.h"
#include "base/Perf.h"
#include "canvas/WindowMotion.h"
#include "model/core/CalendarModel.h"
#include "ui/style/Motion.h"

#include <QDesktopServices>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The window-width object constructed last, held weakly: it reads null once that one is destroyed,
// even if an older one still lives.
QPointer<WindowWidth>& newest()
{
    static QPointer<WindowWidth> value;
    return value;
}

/// A width as the log writes it: 1087.0, 812.5.
QString number(double value)
{
    return value == std::floor(value) ? QString::number(value, 'f', 1) : QString::number(value);
}

double lerp(double from, double to, double v)
{
    return from + (to - from) * v;
}

} // namespace

WindowWidth::WindowWidth(QWidget* window, QObject* parent)
    : WindowWidth(std::make_unique<WidgetWindowFrame>(window), parent)
{
}

WindowWidth::WindowWidth(std::unique_ptr<WindowFrame> window, QObject* parent)
    : QObject(parent)
    , m_window(std::move(window))
{
    newest() = this;
}

WindowWidth::~WindowWidth()
{
    // The frame callbacks capture a bare `this`, so they are unsubscribed before anything else is
    // torn down.
    FrameClock& clock = FrameClock::shared();
    clock.unsubscribe(m_slideFrame);
    clock.unsubscribe(m_animationFrame);
    // The moving flag lives outside this object. A tail still scheduled finds its weak pointer
    // null and would leave the flag raised, so it is lowered here.
    if (m_moving)
        WindowMotion::setMoving(false);
    // A widening under way ends with its window, and the model hears of it.
    std::function<void()> then = m_animation ? std::move(m_animation->then) : nullptr;
    m_animation.reset();
    if (then)
        then();
    if (m_installed && m_model)
        m_model->setWindow(nullptr); // the model must not call into a window that is gone
    // Widenings still waiting for a slide get their answer: no window.
    for (WaitingWiden& widening : std::exchange(m_waiting, {}))
        if (widening.then)
            widening.then(0);
}

WindowWidth* WindowWidth::shared()
{
    return newest();
}

void WindowWidth::attach(QWidget* window)
{
    attach(std::make_unique<WidgetWindowFrame>(window));
}

void WindowWidth::attach(std::unique_ptr<WindowFrame> window)
{
    m_window = std::move(window);
}

void WindowWidth::setModel(CalendarModel* model)
{
    m_model = model;
}

void WindowWidth::install(CalendarModel* model)
{
    setModel(model);
    if (!model)
        return;
    model->setWindow(this);
    m_installed = true;
}

// ---- Derived values ----

bool WindowWidth::pushes() const
{
    return m_model && m_model->widthClass() < CalendarModel::WidthClass::Regular;
}

double WindowWidth::withSidebar(double width) const
{
    return pushes() ? width + sidebarWidth : width;
}

double WindowWidth::sidebarTarget() const
{
    return usable() ? m_window->geometry().width() : sidebar;
}

bool WindowWidth::usable() const
{
    return m_window && m_window->exists();
}

// Dereferences the frame unchecked: callers test usable() first.
bool WindowWidth::fullScreen() const
{
    // A maximised window is sized by the desktop just as a full-screen one is.
    return m_window->fullScreen() || m_window->maximized();
}

QString WindowWidth::pushedText() const
{
    if (!m_pushed)
        return u"none"_s;
    return number(m_pushed->from.width()) + u"→"_s + number(m_pushed->to);
}

QRect WindowWidth::fitted(const QRect& frame) const
{
    // Under Wayland the compositor keeps the window on screen; x means nothing.
    if (!m_window->placeable())
        return frame;
    const std::optional<QRect> area = m_window->screenArea();
    if (!area)
        return frame;
    // Computed from x and width because QRect::right() is one pixel less for historical reasons.
    const int right = area->x() + area->width();
    if (frame.x() + frame.width() <= right)
        return frame;
    QRect moved = frame;
    // On a screen from 0 to 1920, a frame at 1500 that is 600 wide moves to 1320. One 2000 wide
    // would give -80, so it stops at 0 and hangs over on the right instead of hiding its left
    // edge.
    moved.moveLeft(std::max(area->x(), right - frame.width()));
    return moved;
}

QRect WindowWidth::placedAt(const QRect& frame, int x) const
{
    QRect placed = frame;
    if (m_window->placeable())
        placed.moveLeft(x);
    return placed;
}

// ---- Moving ----

void WindowWidth::setMoving(bool moving)
{
    m_moving = moving;
    WindowMotion::setMoving(moving);
}

// Counts overlapping moves. Each call is matched by one endMoveLater(), or the moving flag would
// stay raised.
void WindowWidth::beginMove()
{
    ++m_moves;
    setMoving(true);
}

void WindowWidth::endMoveLater()
{
    const QPointer<WindowWidth> self(this);
    FrameClock::shared().schedule(movingTail, [self] {
        if (!self)
            return;
        // If a slide takes over an animation, the count is 2: the animation's tail lowers it to 1
        // and the flag stays up until the slide's own tail. A swipe raises the flag without
        // counting, hence the separate test of its start frame.
        self->m_moves = std::max(0, self->m_moves - 1);
        if (self->m_moves == 0 && !self->m_swipeStart)
            self->setMoving(false);
    });
}

void WindowWidth::settleLater()
{
    // Lowers the flag without touching the count, for a swipe that raised it and was followed by
    // no counted move.
    const QPointer<WindowWidth> self(this);
    FrameClock::shared().schedule(movingTail, [self] {
        if (self && self->m_moves == 0 && !self->m_swipeStart)
            self->setMoving(false);
    });
}

// ---- Window animation ----

void WindowWidth::animate(const QRect& to, double duration, std::function<void()> then)
{
    // One animation at a time: a newer one takes over, the older one completes where it is.
    if (m_animation)
        finishAnimation();
    beginMove();
    m_setWidth = to.width(); // before the window moves: its resizes are ours
    FrameClock& clock = FrameClock::shared();
    m_animation = Animation { m_window->geometry(), to, clock.now(), Motion::reduced() ? 0 : Motion::t(duration),
        std::move(then) };
    // With reduced motion the window jumps and `then` runs before animate() returns, so callers
    // put their state in order before calling.
    if (m_animation->duration <= 0) {
        m_window->setGeometry(to);
        m_window->update();
        finishAnimation();
        return;
    }
    m_animationFrame = clock.subscribe([this](double now) { animationStep(now); });
}

void WindowWidth::animationStep(double now)
{
    // A window that vanishes midway still goes through finishAnimation(), so the caller's `then`
    // is run.
    if (!m_animation || !usable()) {
        finishAnimation();
        return;
    }
    const Animation& animation = *m_animation;
    const double u = std::min(1.0, (now - animation.start) / animation.duration);
    const double v = Motion::slide(u);
    const QRect frame(int(std::lround(lerp(animation.from.x(), animation.to.x(), v))),
        int(std::lround(lerp(animation.from.y(), animation.to.y(), v))),
        int(std::lround(lerp(animation.from.width(), animation.to.width(), v))),
        int(std::lround(lerp(animation.from.height(), animation.to.height(), v))));
    // The last step sets the exact target, free of rounding and of whatever the curve yields at
    // its end.
    m_window->setGeometry(u >= 1 ? animation.to : frame);
    if (u >= 1) {
        m_window->update();
        finishAnimation();
    }
}

void WindowWidth::finishAnimation()
{
    FrameClock::shared().unsubscribe(m_animationFrame);
    m_animationFrame = 0;
    if (!m_animation)
        return;
    // The callback is taken out and the animation cleared before it runs, because it may start
    // another animation. That one must not be mistaken for this one and be finished at once. The
    // tail comes after it, so a move begun by the callback is already counted.
    std::function<void()> then = std::move(m_animation->then);
    m_animation.reset();
    if (then)
        then();
    endMoveLater();
}

// ---- need ----

void WindowWidth::need(double width, std::optional<double> least, double duration)
{
    // The minimum width the window gets, which may be lower than the width asked for now.
    const double floor = least.value_or(width);
    Perf::note(u"need "_s + number(width) + u": window "_s + number(usable() ? m_window->geometry().width() : -1.0)
        + u", pushed "_s + pushedText());
    if (!usable() || fullScreen() || m_window->inLiveResize())
        return;
    const QRect frame = m_window->geometry();
    const QPointer<WindowWidth> self(this);
    // The window's width is whole pixels while the need may be fractional: 1000 is enough for
    // 1000.4.
    if (frame.width() < width - 0.5) {
        // Only the first push records where the window came from. Widened from 900 to 1100 and
        // then to 1300, it keeps 900 as the width to return to.
        if (!m_pushed)
            m_pushed = Pushed { frame, width };
        else
            m_pushed->to = width;
        const QRect target(frame.x(), frame.y(), int(std::lround(width)), frame.height());
        // The minimum is raised after the widening: Qt enlarges a widget at once when its minimum
        // exceeds its size, which would skip the animation.
        animate(fitted(target), duration, [self, floor] {
            if (self && self->usable())
                self->m_window->setMinimumWidth(int(std::lround(floor)));
        });
        return;
    }
    // Set before any narrowing below, since the earlier, larger minimum would hold the window
    // wide.
    m_window->setMinimumWidth(int(std::lround(floor)));
    if (!m_pushed)
        return;
    if (std::abs(frame.width() - m_pushed->to) >= 1) {
        m_pushed.reset(); // the user changed the width since
        return;
    }
    if (width >= m_pushed->to)
        return;
    // Pushed from 900 to 1300 and now needing 1100, the window narrows to 1100 and stays pushed.
    // Needing 800, it goes on below, back to 900 and its old x.
    if (m_pushed->from.width() < width) {
        m_pushed->to = width;
        animate(QRect(frame.x(), frame.y(), int(std::lround(width)), frame.height()), duration, {});
        return;
    }
    const QRect before = m_pushed->from;
    m_pushed.reset();
    animate(placedAt(QRect(frame.x(), frame.y(), before.width(), frame.height()), before.x()), duration, {});
}

// ---- widen ----

void WindowWidth::widen(double width, std::function<void(double)> then)
{
    // Whatever happens, `then` runs: the caller's days must not be lost.
    if (!usable()) {
        if (then)
            then(0);
        return;
    }
    if (fullScreen()) {
        if (then)
            then(m_window->geometry().width());
        return;
    }
    // A slide already steps the window, so the request waits. finishSlide() takes it up, or the
    // destructor answers it with 0.
    if (m_slide) {
        m_waiting.push_back({ width, std::move(then) });
        return;
    }
    const QRect frame = m_window->geometry();
    const std::optional<QRect> area = m_window->screenArea();
    const double limit = area ? area->width() : width;
    // Not narrower than now and, beyond that, not wider than the screen: from 1000, asking for
    // 2200 on a 1920 screen gives 1920, and asking for 800 leaves 1000.
    const int reached = int(std::lround(std::max<double>(frame.width(), std::min(width, limit))));
    const QPointer<WindowWidth> self(this);
    animate(fitted(QRect(frame.x(), frame.y(), reached, frame.height())), 0.35, [self, reached, then] {
        if (self) {
            // Dropping the push keeps a later need() from narrowing the window back.
            self->m_pushed.reset(); // a width reached this way stays
            self->m_setWidth = reached;
        }
        if (then)
            then(reached);
    });
}

QRectF WindowWidth::mainWindowFrame() const
{
    return usable() ? QRectF(m_window->geometry()) : QRectF();
}

void WindowWidth::startGoogleSignIn(const QUrl& origin)
{
    startGoogleSignInOver(usable() ? m_window->widget() : nullptr, origin);
}

void WindowWidth::openAddress(const QUrl& address)
{
    // Only web pages go to the browser, whoever asks.
    if (!CalendarModel::openable(address)) {
        Perf::note(u"refused to open an address of scheme "_s + address.scheme());
        return;
    }
    QDesktopServices::openUrl(address);
}

// ---- Sidebar slides ----

bool WindowWidth::slideSidebar(bool open, CalendarModel* model)
{
    // False means that no slide began and neither the window nor the model was changed.
    if (!usable() || fullScreen() || m_window->inLiveResize() || m_slide)
        return false;
    const QRect frame = m_window->geometry();
    // Built with arg(): GCC 12 at -O3 misreads this long QStringBuilder chain as an overflow.
    Perf::note(u"sidebar %1: window %2, pushed %3, set %4"_s.arg(
        open ? u"open"_s : u"close"_s, number(frame.width()), pushedText(), number(m_setWidth.value_or(-1))));
    if (open) {
        const double width = withSidebar(frame.width());
        if (width <= frame.width() + 0.5)
            return false; // the sidebar fits inside the window
        const QRect target = fitted(QRect(frame.x(), frame.y(), int(std::lround(width)), frame.height()));
        if (!m_pushed)
            m_pushed = Pushed { frame, width };
        else
            m_pushed->to = width;
        // Without a shown value, finishSlide() leaves the model's sidebarShown as it is.
        startSlide(frame, target, 0, sidebarWidth, std::nullopt, model);
        return true;
    }
    // Closing gives width back only while the window still has the width the push gave it, to
    // within a pixel.
    if (!m_pushed || std::abs(frame.width() - m_pushed->to) >= 1)
        return false;
    const QRect before = m_pushed->from;
    m_pushed.reset();
    startSlide(frame, placedAt(QRect(frame.x(), frame.y(), before.width(), frame.height()), before.x()), sidebarWidth,
        0, std::nullopt, model);
    return true;
}

void WindowWidth::swipe(double shown, bool wasShown)
{
    if (!usable() || fullScreen() || m_slide)
        return;
    // Every step of a swipe is computed from the frame at its first step, so rounding does not add
    // up. The start stays set until endSwipe() and holds the moving flag up, so each swipe has to
    // end there.
    if (!m_swipeStart)
        m_swipeStart = m_window->geometry();
    const QRect start = *m_swipeStart;
    double hidden = 0;
    double full = 0;
    if (wasShown) {
        if (!m_pushed || std::abs(start.width() - m_pushed->to) >= 1)
            return; // the user's own width: only the reveal moves
        hidden = m_pushed->from.width();
        full = m_pushed->to;
    } else {
        if (!pushes())
            return;
        hidden = start.width();
        full = withSidebar(start.width());
    }
    // With 900 hidden and 1100 full, a half-shown sidebar makes the window 1000 wide. Swiping past
    // either end is clamped.
    const double width = lerp(hidden, full, std::clamp(shown, 0.0, 1.0));
    // Not beginMove(): this runs for each swipe step and would count every one of them, while
    // endSwipe() has a single ending.
    setMoving(true);
    m_setWidth = width;
    m_window->setGeometry(fitted(QRect(start.x(), start.y(), int(std::lround(width)), start.height())));
}

void WindowWidth::endSwipe(bool open, bool wasShown, CalendarModel* model)
{
    const std::optional<QRect> start = std::exchange(m_swipeStart, std::nullopt);
    if (!model)
        return;
    const double revealFrom = model->sidebarReveal().value_or(wasShown ? sidebarWidth : 0);
    const double revealTo = open ? sidebarWidth : 0;
    if (!usable() || fullScreen()) {
        // With no window to slide, the model goes straight to the final state.
        model->setSidebarShown(open);
        model->setSidebarReveal(std::nullopt);
        settleLater(); // a swipe may have raised `moving`
        return;
    }
    const QRect frame = m_window->geometry();
    const QRect base = start.value_or(frame);
    QRect target = frame;
    if (wasShown) {
        // Compared with the width before the swipe, because the swipe itself has changed the
        // current one.
        if (m_pushed && std::abs(base.width() - m_pushed->to) < 1) {
            target.setWidth(int(std::lround(open ? m_pushed->to : m_pushed->from.width())));
            if (!open)
                m_pushed.reset();
        }
    } else if (pushes()) {
        const double width = withSidebar(base.width());
        if (open) {
            target = fitted(QRect(base.x(), base.y(), int(std::lround(width)), base.height()));
            m_pushed = Pushed { base, width };
        } else {
            // An opening that was given up returns to the frame the swipe started from.
            target = base;
        }
    }
    // Runs even when the target equals the current frame: the slide also carries the reveal to its
    // end and then sets the shown state.
    startSlide(frame, target, revealFrom, revealTo, open, model);
}

// ---- The frame-by-frame slide ----

void WindowWidth::startSlide(const QRect& from, const QRect& to, double revealFrom, double revealTo,
    std::optional<bool> shown, CalendarModel* model)
{
    if (!usable())
        return;
    // One clock steps the window: a running slide or animation gives way.
    retireSlide();
    // Its `then` runs here, before the new slide is recorded.
    if (m_animation)
        finishAnimation();
    FrameClock& clock = FrameClock::shared();
    m_slide = Slide { from, to, revealFrom, revealTo, shown, clock.now(), model };
    beginMove();
    if (model)
        model->setSidebarReveal(revealFrom);
    if (Motion::reduced()) {
        finishSlide();
        return;
    }
    m_slideFrame = clock.subscribe([this](double now) { slideStep(now); });
}

void WindowWidth::slideStep(double now)
{
    if (!m_slide || !usable()) {
        finishSlide();
        return;
    }
    const Slide& slide = *m_slide;
    const double u = std::min(1.0, (now - slide.start) / slideSeconds);
    const double v = Motion::slide(u);
    const double width = lerp(slide.from.width(), slide.to.width(), v);
    const double x = lerp(slide.from.x(), slide.to.x(), v);
    // Set before the window moves, so the resize finds the reveal of the same moment.
    if (slide.model)
        slide.model->setSidebarReveal(lerp(slide.revealFrom, slide.revealTo, v));
    // The unrounded width differs from the window's by at most half a pixel, within the one pixel
    // byHand() allows.
    m_setWidth = width;
    m_window->setGeometry(QRect(int(std::lround(x)), slide.from.y(), int(std::lround(width)), slide.from.height()));
    if (u >= 1)
        finishSlide();
}

void WindowWidth::finishSlide()
{
    FrameClock::shared().unsubscribe(m_slideFrame);
    m_slideFrame = 0;
    if (!m_slide)
        return;
    // Emptied first, so that the model's reactions and the widenings below no longer see a slide
    // under way.
    const Slide slide = *std::exchange(m_slide, std::nullopt);
    m_setWidth = slide.to.width();
    if (usable()) {
        m_window->setGeometry(slide.to);
        m_window->update();
        m_window->setMinimumWidth(int(plain));
    }
    if (slide.model) {
        if (slide.shown && *slide.shown != slide.model->sidebarShown())
            slide.model->setSidebarShown(*slide.shown);
        slide.model->setSidebarReveal(std::nullopt);
    }
    endMoveLater();
    // Widenings asked for during the slide go ahead now.
    std::vector<WaitingWiden> waiting = std::exchange(m_waiting, {});
    // The list was taken out first because a callback may start a new slide, and later widenings
    // would then queue in `m_waiting` again. Where several waited, each takes over the one before,
    // whose `then` still runs.
    for (WaitingWiden& widening : waiting)
        widen(widening.width, std::move(widening.then));
}

// Unlike finishSlide(), this neither jumps to the target nor writes the shown state. Waiting
// widenings stay queued for the slide that follows.
void WindowWidth::retireSlide()
{
    if (!m_slide)
        return;
    // Taken over where it stands: counted once, its tail starts now.
    FrameClock::shared().unsubscribe(m_slideFrame);
    m_slideFrame = 0;
    m_slide.reset();
    endMoveLater();
}

// ---- Resizes by hand ----

bool WindowWidth::byHand(double width) const
{
    if (m_moving)
        return false;
    // After a set width of 1000, 1001 still counts as the program's own and 1002 as the user's.
    // Before a width was set, each one counts as the user's.
    return !m_setWidth || std::abs(width - *m_setWidth) > 1;
}

void WindowWidth::resizedByHand(double width)
{
    if (m_slide)
        return;
    Perf::note(u"by hand: "_s + number(width) + u" (set "_s + number(m_setWidth.value_or(-1)) + u", pushed "_s
        + pushedText() + u")"_s);
    m_pushed.reset(); // the width the user chose is the one to return to
    // Remembered as the set width, so the same width is not taken for another resize by hand.
    m_setWidth = width;
}
