// PeekAnchor and PeekPopovers: the popover of a peek, its outside presses and its count.
#include "app/sidebar/PeekAnchor.h"

#include "ui/controls/TolvaPopover.h"
#include "ui/style/FrameClock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

// One slot serves every peek, so a second dismissal replaces the record of the first, whichever
// peek it came from.
void PeekPopovers::noteDismissed(const QString& id)
{
    s_dismissed = Dismissed { id, FrameClock::shared().now() };
}

// With the guard at 0.4 s, a dismissal at 10.0 s blocks a click with the same id at 10.3 s but not
// at 10.5 s.
bool PeekPopovers::ignoresClick(const QString& id)
{
    return s_dismissed && s_dismissed->id == id && FrameClock::shared().now() - s_dismissed->at < reopenGuard;
}

void PeekPopovers::close(TolvaPopover* popover)
{
    if (popover && popover->isOpen())
        popover->dismiss();
}

void PeekPopovers::resetForTesting()
{
    s_open = 0;
    s_dismissed.reset();
}

PeekAnchor::PeekAnchor(QWidget* control)
    : QObject(control)
    , m_control(control)
{
}

PeekAnchor::~PeekAnchor()
{
    watchClicks(false);
    if (m_popover) {
        PeekPopovers::close(m_popover);
        delete m_popover;
    }
}

bool PeekAnchor::popoverShown() const
{
    return m_popover && m_popover->isOpen();
}

void PeekAnchor::update(bool shown, std::function<void()> dismiss, std::function<QWidget*()> content)
{
    // Stored before any closing, so the closed handler can tell a hide the host asked for and
    // doesn't call its dismiss again.
    m_wanted = shown;
    m_dismiss = std::move(dismiss);
    watchClicks(shown);
    if (!shown) {
        if (popoverShown())
            closeLater();
        return;
    }
    if (!m_popover && m_control) {
        m_holder = new QWidget;
        auto* layout = new QVBoxLayout(m_holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        m_popover = new TolvaPopover(m_holder, m_control, TolvaPopover::Edge::right);
        // The popover's own closing (Escape, or a press it saw outside) counts as a dismissal too.
        connect(m_popover, &TolvaPopover::closed, this, [this] {
            PeekPopovers::setOpen(PeekPopovers::open() - 1);
            if (m_wanted && m_dismiss)
                m_dismiss();
        });
    }
    if (!m_popover)
        return;
    if (content) {
        // A handler inside the old content may have led to this update, so the widget is deleted
        // only once control is back in the event loop.
        if (m_content)
            m_content->deleteLater();
        m_content = content();
        if (m_content)
            m_holder->layout()->addWidget(m_content);
        m_holder->adjustSize();
        m_popover->adjustSize();
    }
    // In a hidden window nothing opens, and a later update has to do it. The count rises only on a
    // real opening, to match the decrement in the closed handler.
    if (!m_popover->isOpen() && m_control && m_control->window() && m_control->window()->isVisible()) {
        m_popover->open();
        PeekPopovers::setOpen(PeekPopovers::open() + 1);
    } else if (m_popover->isOpen()) {
        m_popover->reposition();
    }
}

void PeekAnchor::closeLater()
{
    // Hiding and showing again within one turn keeps the popover open.
    QPointer<PeekAnchor> self(this);
    QTimer::singleShot(0, this, [self] {
        // `m_wanted` is read when the timer fires, since an update in between may have asked for
        // the popover again.
        if (self && !self->m_wanted && self->popoverShown())
            PeekPopovers::close(self->m_popover);
    });
}

void PeekAnchor::watchClicks(bool on)
{
    // Keeps installs and removals paired, however often update repeats the same state.
    if (on == m_watching)
        return;
    m_watching = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool PeekAnchor::eventFilter(QObject* watched, QEvent* event)
{
    // An application-wide filter also sees presses sent to objects that aren't widgets, such as
    // windows; this check makes the cast below valid.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // A press may pass several widgets on its way up; hosts dismiss only a shown peek, so once counts.
    const bool inside = m_popover && (target == m_popover || m_popover->isAncestorOf(target));
    if (popoverShown() && !inside && m_dismiss)
        m_dismiss();
    // The press is never consumed, so it still reaches the widget it was aimed at.
    return false;
}
