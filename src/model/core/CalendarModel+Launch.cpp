// CalendarModel: start-up in its fixed order, the launch-state string and the minute timer.
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/reach/OfflineStartSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include "shared/AppProfile.h"
#include "shared/LaunchArguments.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kMinute = 60s;

std::optional<double> storedNumber(const Defaults& defaults, const QString& key)
{
    if (!defaults.contains(key))
        return std::nullopt;
    bool ok = false;
    const double value = defaults.value(key).toString().toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

void CalendarModel::startUp()
{
    // 1. Initial values in declaration order; no change effect runs.
    // A stored count out of range (written by other means) is brought into it.
    m_dayCount = int(std::clamp<qint64>(m_defaults.integer(u"dayCount"_s).value_or(7), 1, maxDays));
    m_month = m_defaults.boolean(u"monthView"_s).value_or(false);
    m_anchor = startOfDay(Clock::shared().now());
    m_hourHeight = storedNumber(m_defaults, u"hourHeight"_s).value_or(48);
    m_editState->restoreLastStructure();
    m_pastBefore = Clock::shared().now();
    m_firstWeekday = tolvaFirstWeekday();
    m_preferences->readStored();
    calendars().restoreActiveCalendar();

    // 2. The saved connection, through the property: resets the model for
    //    that server, reads the picks kept for its account and asks for the
    //    first load.
    setConnection(Connection::saved());

    // 3. The workspace editor coming or going moves the sidebar without a slide.
    QPointer<CalendarModel> self(this);
    m_workspaces->onEditingShown = [self] {
        if (self)
            self->snapSidebar();
    };

    // 4. Retired preferences; the pure-black theme always starts off.
    for (const QString& key : { u"theme"_s, u"compact"_s, u"blackDark"_s })
        m_defaults.remove(key);

    // 5. The minute timer.
    scheduleMinuteTimer();

    // 6. The launch state.
    const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    applyLaunchState(launchState(arguments));

    // 7. The first shown day.
    snapFirstDay();

    // 8. The kept copy of the first load window, read while the window is built.
    offlineStart().readKeptAhead();
}

void CalendarModel::scheduleMinuteTimer()
{
    after(kMinute, [this] {
        passTime();
        scheduleMinuteTimer();
    });
}

void CalendarModel::snapFirstDay()
{
    if (m_month)
        setAnchor(monthStart(m_anchor));
    else if (m_dayCount == 7)
        setAnchor(weekStart(m_anchor));
}

void CalendarModel::passTime()
{
    const QDateTime now = Clock::shared().now();
    const bool someEnded = std::any_of(m_events.cbegin(), m_events.cend(),
        [&](const CalendarEvent& event) { return event.end > m_pastBefore && event.end <= now; });
    if (someEnded)
        store(m_pastBefore, now, Field::PastBefore);
}

QString CalendarModel::launchState(const QStringList& arguments)
{
    if (const std::optional<QString> given = LaunchArguments::read(arguments).launchState)
        return *given;
    return AppProfile::standardDefaults().string(u"OVState"_s).value_or(QString());
}

void CalendarModel::applyLaunchState(const QString& state)
{
    for (const QString& item : state.split(u',', Qt::SkipEmptyParts))
        applyLaunchItem(item.split(u':', Qt::SkipEmptyParts));
}

void CalendarModel::applyLaunchItem(const QStringList& parts)
{
    if (parts.isEmpty())
        return;
    const QString& name = parts.first();
    QPointer<CalendarModel> self(this);

    if (name == u"eye"_s || name == u"pinned"_s) {
        overlay().setOverlayHeld(true);
    } else if (name == u"sidebar"_s) {
        setSidebarShown(true);
    } else if (const auto sheet = fromString<Sheet>(name); sheet && *sheet != Sheet::Configure) {
        setSheet(sheet);
    } else if (name == u"day"_s) {
        setDayCount(1);
    } else if (name == u"week"_s) {
        setDayCount(7);
    } else if (name == u"month"_s) {
        setMonth(true);
    } else if (name == u"days"_s && parts.size() == 2) {
        bool whole = false;
        const int count = parts.at(1).toInt(&whole);
        setDayCount(whole ? count : 7);
    } else if (name == u"select"_s && parts.size() == 2) {
        const QString title = parts.at(1);
        after(4s, [this, title] {
            const auto found = std::find_if(
                m_events.cbegin(), m_events.cend(), [&](const CalendarEvent& event) { return event.title == title; });
            if (found == m_events.cend())
                return;
            const QRectF frame = m_window ? m_window->mainWindowFrame() : QRectF();
            const QRectF rect
                = frame.isNull() ? QRectF() : QRectF(frame.center().x() - 200, frame.center().y(), 100, 60);
            editState().setSelection(Selection { u"debug"_s, Selection::Event { *found }, rect });
        });
    } else if (name == u"signin"_s) {
        after(2s, [this] {
            if (m_connection && m_window)
                m_window->startGoogleSignIn(m_connection->origin);
        });
    } else if (name == u"structures"_s) {
        after(3s, [this] { setStructureListShown(true); });
    } else if (name == u"edit"_s && parts.size() >= 2) {
        EditState edit { parts.at(1) };
        if (parts.size() >= 4 && parts.at(2) == u"page"_s) {
            edit.view = EditView::Page;
            edit.pageId = parts.at(3);
        } else if (parts.size() >= 4 && parts.at(2) == u"poll"_s) {
            edit.view = EditView::Poll;
            edit.pollId = parts.at(3);
        }
        editState().assignEdit(edit);
    }
}
