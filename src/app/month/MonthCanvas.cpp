// MonthCanvas: construction, following the model and the host, geometry and painting.
#include "app/month/MonthCanvas.h"

#include "ui/controls/ControlAccessibility.h"

#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/PickedRangesSection.h"
#include "net/ServerReach.h"
#include "ui/style/Color.h"
#include "ui/style/Motion.h"
#include "ui/style/PaintCheck.h"
#include "ui/style/PanelSlide.h"
#include "ui/style/Theme.h"

#include <QPainter>
#include <QPointer>
#include <QWindow>

#include <cmath>
#include <utility>

namespace {

QDateTime monthCanvasRef(const CalendarModel& model)
{
    return model.weekStart(model.calendar().startOfDay(Clock::shared().now()));
}

} // namespace

MonthCanvas::MonthCanvas(CalendarModel& model, bool dark, QWidget* parent, bool shelved)
    : QWidget(parent)
    , m_model(model)
    , m_dark(dark)
    , m_weeks(model.calendar(), monthCanvasRef(model))
    , m_shownMonth(model.monthStart(model.anchor()))
    , m_scrollKey(model.scrollKey())
    , m_shelved(shelved)
{
    controlaccessibility::ensureInstalled();
    setAccessibleName(tr("Month"));
    setObjectName(QStringLiteral("monthCanvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    m_position = double(week(m_shownMonth));
    using F = CalendarModel::Field;
    // The items depend on the visible events, the overlay of availability
    // events, the calendars' colours and the calendar itself.
    static constexpr CalendarModel::Changes eventInputs = CalendarModel::visibleEventsInputs
        | CalendarModel::Changes { F::CalendarInfos, F::FirstWeekday, F::Appearance };
    m_model.observe(this, eventInputs, [this] { trackEvents(); });
    m_model.observe(this, CalendarModel::Changes { F::Selection, F::GoogleLapse }, [this] { trackStyle(); });
    m_model.observe(this, CalendarModel::Changes { F::EditRanges }, [this] { trackRange(); });
    // A drag begun on the month of one server or account ends, uncommitted,
    // when the month becomes another's.
    m_model.observe(this, CalendarModel::Changes { F::Connection }, [this] { dropPressOfAnotherScope(); });
    trackEvents();
    trackStyle();
    trackRange();
    connect(&PanelSlide::shared(), &PanelSlide::settled, this, [this] { slideSettled(); });
}

MonthCanvas::~MonthCanvas()
{
    stopAnimation();
    FrameClock::shared().cancel(m_settleWork);
    cancelTask(m_loadTask);
}

void MonthCanvas::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    redrawAll();
}

// ---- Following the model ----

void MonthCanvas::setShelved(bool shelved)
{
    if (shelved == m_shelved)
        return;
    m_shelved = shelved;
    if (!shelved && std::exchange(m_itemsStale, false))
        trackEvents();
}

void MonthCanvas::trackEvents()
{
    // A shelved month builds nothing that no one sees (the week view's start
    // would build the month's items for every change of its events).
    if (m_shelved) {
        m_itemsStale = true;
        return;
    }
    const Calendar calendar = m_model.calendar();
    const Calendar& held = m_weeks.calendar();
    bool everyRow = !m_primary.isValid();
    if (calendar.firstWeekday != held.firstWeekday || calendar.zone != held.zone) {
        // Week 0 must start on the first weekday, or rows would begin mid-week
        // under a header that names another day.
        stopAnimation();
        m_weeks.reset(calendar, monthCanvasRef(m_model));
        m_weekMonths.clear();
        m_position = double(week(m_shownMonth));
        everyRow = true;
    }
    m_weeks.setItems(monthview::buildItems(m_model));
    // A row's key holds what its days list, so new items repaint only the
    // weeks that look different; a new day (today's pill moves) repaints all.
    if (everyRow || calendar.startOfDay(Clock::shared().now()) != m_drawnToday)
        redrawAll();
    else
        place();
}

void MonthCanvas::trackStyle()
{
    const std::optional<Selection> selection = m_model.editState().selection();
    const std::optional<QString> key = selection ? std::optional<QString>(selection->key) : std::nullopt;
    const bool greyed = ServerReach::shared().googleLapse().has_value();
    if (key == m_selectedKey && greyed == m_greyed)
        return;
    m_selectedKey = key;
    m_greyed = greyed;
    redrawAll();
}

void MonthCanvas::trackRange()
{
    const Calendar calendar = m_model.calendar();
    m_pickedDays.clear();
    for (const PickedRange& range : m_model.pickedRanges().editRanges()) {
        if (!range.allDay)
            continue;
        const std::optional<QDateTime> last = calendar.addDays(range.end, -1);
        m_pickedDays.append({ range.start, last.value_or(range.start) });
    }
    placeBands();
}

// ---- Following the host ----

void MonthCanvas::follow(const QDateTime& anchor, int scrollKey)
{
    const QDateTime month = m_model.monthStart(anchor);
    const bool keyChanged = m_scrollKey != scrollKey;
    m_scrollKey = scrollKey;
    if (month == m_shownMonth && !keyChanged)
        return;
    if (month != m_shownMonth)
        showMonth(month);
    const double target = double(week(month));
    FrameClock::shared().cancel(m_settleWork);
    m_settleWork = 0;
    if (inWindow() && height() > 0) {
        if (std::abs(target - m_position) > 12 && !Motion::reduced()) {
            m_position = target > m_position ? target - 6 : target + 6;
            place();
        }
        animate(target, 0.4, true);
    } else {
        m_position = target;
        place();
    }
}

// ---- Geometry ----

bool MonthCanvas::inWindow() const
{
    return isVisible() && window()->windowHandle();
}

double MonthCanvas::scale() const
{
    return inWindow() ? devicePixelRatioF() : 2.0;
}

MonthGeometry MonthCanvas::geometry() const
{
    return MonthGeometry { QSizeF(size()), m_position, scale() };
}

MonthLook MonthCanvas::look() const
{
    MonthLook look;
    look.calendar = m_weeks.calendar();
    look.dark = m_dark;
    look.shownMonth = m_shownMonth;
    look.today = look.calendar.startOfDay(Clock::shared().now());
    look.primary = m_primary;
    look.secondary = m_secondary;
    look.selectedKey = m_selectedKey;
    look.greyed = m_greyed;
    return look;
}

// ---- Resizing and showing ----

void MonthCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!PanelSlide::active() && !inLiveResize())
        ++m_version;
    place();
}

void MonthCanvas::endLiveResize()
{
    m_stretched = false;
    ++m_version;
    place();
}

void MonthCanvas::slideSettled()
{
    if (!m_stretched)
        return;
    m_stretched = false;
    ++m_version;
    place();
}

void MonthCanvas::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    redrawAll();
}

void MonthCanvas::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopAnimation();
}

// ---- Painting ----

void MonthCanvas::paintEvent(QPaintEvent*)
{
    if (PaintCheck::fresh()) {
        paintFresh();
        return;
    }
    // A move to a screen of another pixel ratio repaints every row.
    if (scale() != m_lastScale) {
        m_lastScale = scale();
        place();
    }
    displayRows();
    QPainter painter(this);
    painter.fillRect(rect(), toColor(Theme::surface(m_dark)));
    for (const auto& [week, row] : m_rows) {
        if (row.hidden || row.image.isNull())
            continue;
        const QSizeF drawn = row.image.deviceIndependentSize();
        if (drawn == row.frame.size())
            painter.drawImage(row.frame.topLeft(), row.image);
        else
            painter.drawImage(row.frame, row.image); // kept through a slide or live resize: stretched
    }
    const QColor band = toColor(m_dark ? Theme::inkDark() : Theme::ink(), 0.1);
    for (const QRectF& rect : m_bandRects)
        painter.fillRect(rect, band);
}
