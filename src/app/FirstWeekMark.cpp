#include "app/FirstWeekMark.h"

#include "canvas/CalendarCanvas.h"

#include <QCoreApplication>
#include <QEvent>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcStart, "com.tolva.start", QtWarningMsg)

FirstWeekMark::FirstWeekMark(QObject* parent)
    : QObject(parent)
{
}

void FirstWeekMark::installIfAsked()
{
    if (!lcStart().isInfoEnabled() || !qApp)
        return;
    qApp->installEventFilter(new FirstWeekMark(qApp));
}

bool FirstWeekMark::eventFilter(QObject* watched, QEvent* event)
{
    if (m_inside || event->type() != QEvent::Paint)
        return false;
    auto* canvas = qobject_cast<CalendarCanvas*>(watched);
    // The week as loaded: the picture comes from a finished fetch (or the
    // kept copy) and shows its events.
    if (!canvas || canvas->snapshot().version == 0 || canvas->snapshot().events.isEmpty())
        return false;
    // The paint itself runs here, so the mark follows its end.
    m_inside = true;
    static_cast<QObject*>(canvas)->event(event);
    m_inside = false;
    qCInfo(lcStart).noquote() << u"first event boxes: %1 events"_s.arg(canvas->snapshot().events.size());
    qApp->removeEventFilter(this);
    deleteLater();
    return true;
}
