/*
 * Holds the panel's content and sees its events before the content does, by installing itself as
 * event filter on every object below it. New children are picked up from child events, so parts
 * built later are filtered too. Wheel events run through a small state machine that decides once
 * per gesture between dragging the panel and scrolling the content, and keeps to it in
 * `m_swiping`. Drags and Escape are handed to the shared `Inspector`.
 */
#include "app/panel/PanelOverlay.h"

#include "app/panel/EventPanel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

namespace {

/// Whether `widget` takes typed text.
bool editsText(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

InspectorPanel::InspectorPanel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::ClickFocus);
    // An explicit hide keeps the panel out of sight when its parent is shown; it has to be shown
    // by a call of its own.
    hide();
}

void InspectorPanel::setContent(QWidget* content)
{
    // Without this check, setting the same widget again would schedule the shown content for
    // deletion.
    if (m_content == content)
        return;
    // `deleteLater` keeps the old content alive until the event loop runs again, so a handler
    // inside it may be the one replacing it.
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (content) {
        content->setParent(this);
        watch(content);
        content->setGeometry(rect().adjusted(int(Inspector::shadowInset), int(Inspector::shadowInset),
            -int(Inspector::shadowInset), -int(Inspector::shadowInset)));
        content->show();
    }
}

double InspectorPanel::fittingHeight() const
{
    if (!m_content)
        return 0;
    const int w = int(width() - 2 * Inspector::shadowInset);
    // Wrapping content has a height only for a given width, so the shadow margins come off the
    // width first and go back onto the height at the end.
    const int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : m_content->sizeHint().height();
    return h + 2 * Inspector::shadowInset;
}

bool InspectorPanel::scrolls(QPointF point) const
{
    if (!m_content)
        return false;
    // `childAt` gives the deepest visible child, or null over bare panel, which skips the loop.
    // The walk goes upwards, so a short scroll area nested in a long one still counts as
    // scrolling.
    QWidget* under = childAt(point.toPoint());
    for (QWidget* w = under; w && w != this; w = w->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
            // The document's height beyond the visible area is the bar's range.
            if (area->verticalScrollBar() && area->verticalScrollBar()->maximum() > 1)
                return true;
        }
    }
    return false;
}

void InspectorPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect().adjusted(int(Inspector::shadowInset), int(Inspector::shadowInset),
            -int(Inspector::shadowInset), -int(Inspector::shadowInset)));
}

void InspectorPanel::keyPressEvent(QKeyEvent* event)
{
    // The filter sits on the panel's descendants, not on the panel itself, so Escape needs its own
    // handling here for when the panel has the focus.
    if (event->key() == Qt::Key_Escape) {
        Inspector::shared().escape();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InspectorPanel::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->added())
        watch(event->child());
}

void InspectorPanel::watch(QObject* object)
{
    // Installing the same filter twice on an object does not make it run twice, so `setContent`
    // and the child events may both pass the same widget here.
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watch(child);
}

bool InspectorPanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        watch(static_cast<QChildEvent*>(event)->child());
        break;
    case QEvent::MouseButtonPress: {
        // A press beside the field being edited ends its editing; the press still acts.
        auto* focus = QApplication::focusWidget();
        auto* target = qobject_cast<QWidget*>(watched);
        // The press must land outside the field and its inner widgets, and the field must lie in
        // this panel: editing elsewhere in the window is left alone.
        if (focus && target && isAncestorOf(focus) && editsText(focus) && target != focus
            && !focus->isAncestorOf(target)) {
            focus->clearFocus();
        }
        break;
    }
    case QEvent::Wheel:
        if (wheel(static_cast<QWheelEvent*>(event)))
            return true;
        break;
    case QEvent::KeyPress:
        // A text field gets Escape first. If it leaves the key unaccepted, Qt passes it to the
        // parent widget, where this filter sees it again and acts.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !editsText(qobject_cast<QWidget*>(watched))) {
            Inspector::shared().escape();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool InspectorPanel::wheel(QWheelEvent* event)
{
    Inspector& inspector = Inspector::shared();
    // A pinned panel swallows the wheel entirely, so neither the panel nor its content moves.
    if (inspector.pinned())
        return true;
    const QPointF delta = event->pixelDelta();
    // A plain mouse wheel reports neither pixels nor a phase; its events go on to the content and
    // never drag the panel.
    const bool precise = !delta.isNull() || event->phase() != Qt::NoScrollPhase;
    if (!precise)
        return false;
    if (event->phase() == Qt::ScrollMomentum)
        return m_swiping.value_or(false);
    if (event->phase() == Qt::ScrollBegin)
        m_swiping.reset();
    // The first event with a real delta decides, since a gesture may begin with an empty one that
    // has no direction yet. A decision for the content is kept as false, so later events of the
    // gesture do not ask again.
    if (!m_swiping && !delta.isNull()) {
        const QPointF at = mapFromGlobal(event->globalPosition());
        if (!inspector::swipeDrags(delta, scrolls(at))) {
            m_swiping = false;
            return false;
        }
        m_swiping = true;
        // The opening call carries no distance; the same event then falls through to the block
        // below, which delivers its delta.
        inspector.swiped({}, true, false);
    }
    if (m_swiping.value_or(false)) {
        // The panel follows the fingers whichever way the device scrolls;
        // the swipe takes y-up points.
        const double sign = event->inverted() ? 1 : -1;
        // The last event still delivers its delta, together with the end flag. An inverted delta
        // of (3, -5) becomes (3, 5), and the same delta from a device that is not inverted becomes
        // (-3, -5).
        const bool ended = event->phase() == Qt::ScrollEnd;
        inspector.swiped(QPointF(delta.x() * sign, -delta.y() * sign), false, ended);
        if (ended)
            m_swiping.reset();
        return true;
    }
    return false;
}
