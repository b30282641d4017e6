/*
 * Builds the trailing controls of the top bar and keeps them in step with the calendar model.
 * Clicks ask the model for a change; its changed signal then runs follow(), which rereads the
 * model and pushes labels, lit states, insets and visibility into the widgets. Segments measure
 * and paint themselves from those values, while the hover group turns an animated amount into a
 * tint. The model is held weakly, so handlers test it before use.
 */
#include "app/chrome/ViewButtons.h"

#include "app/chrome/EyeButton.h"
#include "app/chrome/ToolbarButton.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/icons/IconView.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/RGBColor.h"
#include "ui/style/Theme.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

#include "model/navigation/NavigationSection.h"
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double caretSize = 10;
constexpr double caretGap = 6;

} // namespace

SegmentButton::SegmentButton(const QString& title, bool caret, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_caret(caret)
{
    setText(title);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentButton::setTitle(const QString& title)
{
    if (title == text())
        return;
    setText(title);
    updateGeometry();
}

void SegmentButton::setLit(bool lit)
{
    // A reader hears the lit segment as the checked one (the view shown);
    // the state's change is told to it as it happens.
    controlaccessibility::setChecked(this, lit);
    // The checked state has been passed on by now, so a segment told it is unlit while already
    // unlit still reports it; just the repaint is skipped.
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

void SegmentButton::setSideInset(double inset)
{
    if (inset == m_inset)
        return;
    m_inset = inset;
    updateGeometry();
}

// sizeHint() and paintEvent() both take the font from here; measuring with one font and drawing
// with another would cut the text or leave a gap.
QFont SegmentButton::segmentFont() const
{
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

QSize SegmentButton::sizeHint() const
{
    double width = QFontMetricsF(segmentFont()).horizontalAdvance(text());
    if (m_caret)
        width += caretGap + caretSize;
    // Rounds up so that a fractional text width is not cut. A text 40.3 wide with a caret and an
    // inset of 14 gives 40.3 + 16 + 28 = 84.3, so 85.
    return { int(std::ceil(width + 2 * m_inset)), int(ToolbarGroup::height) };
}

void SegmentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    const QColor ink = Theme::icon(dark);
    if (m_lit) {
        QColor lit = ink;
        lit.setAlphaF(dark ? 0.26f : 0.16f);
        painter.fillPath(ToolbarGroup::shapeFor(this), lit);
    }
    const QFont font = segmentFont();
    painter.setFont(font);
    painter.setPen(ink);
    const QRectF inner = QRectF(rect()).adjusted(m_inset, 0, -m_inset, 0);
    painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    if (m_caret) {
        // The caret hangs on the right inset, not on the text's end, so the gap takes up the
        // rounding: in a segment 85 wide it starts at 61, which is 6.7 after a text of 40.3.
        const double x = inner.right() - caretSize;
        IconView::paint(
            painter, Icon::caretDownBold(), QRectF(x, inner.center().y() - caretSize / 2, caretSize, caretSize), ink);
    }
}

HoverGroup::HoverGroup(QWidget* parent)
    : ToolbarGroup(std::nullopt, parent)
{
}

void HoverGroup::enterEvent(QEnterEvent* event)
{
    ToolbarGroup::enterEvent(event);
    // The jump carries no step callback, so the tint is set by hand right after it.
    m_hover.jumpTo(1);
    paintHover();
}

void HoverGroup::leaveEvent(QEvent* event)
{
    ToolbarGroup::leaveEvent(event);
    m_hover.animateTo(0, Animation::easeOut(0.15).evenWhenReduced(), [this] { paintHover(); });
}

void HoverGroup::paintHover()
{
    const bool dark = ColorScheme::isDark(this);
    const double amount = m_hover.value();
    // A finished fade clears the tint instead of setting the rest colour, which puts the group
    // back in the state it was constructed with.
    if (amount <= 0) {
        setTint(std::nullopt);
        return;
    }
    const QColor rest = Theme::group(dark);
    const QColor lit = Theme::groupHover(dark);
    setTint(mix(rest, lit, amount));
}

namespace {

ToolbarButtonLook arrowLook(const Icon& icon, const QString& tip)
{
    ToolbarButtonLook look;
    look.icon = icon;
    look.tip = tip;
    look.width = 34;
    look.iconSize = 16;
    look.hoverFill = false;
    return look;
}

} // namespace

ViewButtons::ViewButtons(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_row(new QHBoxLayout(this))
    , m_eye(new EyeButton(model, this))
    , m_switcher(new ToolbarGroup(std::nullopt, this))
    , m_month(new SegmentButton(u"Month"_s, false))
    , m_day(new SegmentButton(QString(), true))
    , m_todayGroup(new HoverGroup(this))
    , m_today(new SegmentButton(u"Today"_s, false))
    , m_arrows(new ToolbarGroup(Qt::transparent, this))
    , m_previous(new ToolbarButton(model, arrowLook(Icon::caretLeftBold(), u"Previous"_s),
          [this] {
              if (m_model)
                  m_model->navigation().step(-1);
          }))
    , m_next(new ToolbarButton(model, arrowLook(Icon::caretRightBold(), u"Next"_s), [this] {
        if (m_model)
            m_model->navigation().step(1);
    }))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_switcher->addWidget(m_month);
    m_switcher->addWidget(m_day);
    m_todayGroup->addWidget(m_today);
    m_arrows->addWidget(m_previous);
    m_arrows->addWidget(m_next);
    for (QWidget* item : { static_cast<QWidget*>(m_eye), static_cast<QWidget*>(m_switcher),
             static_cast<QWidget*>(m_todayGroup), static_cast<QWidget*>(m_arrows) })
        m_row->addWidget(item, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(m_month, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->setMonth(true);
    });
    connect(m_day, &QAbstractButton::clicked, this, &ViewButtons::dayClicked);
    connect(m_today, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->navigation().goToToday();
    });
    // The fields follow() depends on. Anchor is among them because moving the view can bring today
    // into or out of the visible days. A further model value read in follow() needs its field
    // here, or the buttons go stale.
    static constexpr CalendarModel::Changes inputs { CalendarModel::Field::WidthClass, CalendarModel::Field::Month,
        CalendarModel::Field::DayCount, CalendarModel::Field::Anchor };
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.intersects(inputs))
            follow();
    });
    follow();
}

QString ViewButtons::countText(int count, const QLocale& locale)
{
    // One would come out as "1 days"; dayLabel() and menuTitle() both catch 1 before they call
    // this.
    return locale.toString(count) + u" days"_s;
}

QString ViewButtons::dayLabel(int count, const QLocale& locale)
{
    if (count == 1)
        return u"Day"_s;
    if (count == 7)
        return u"Week"_s;
    return countText(count, locale);
}

QString ViewButtons::menuTitle(int count, const QLocale& locale)
{
    return count == 1 ? u"1 day"_s : countText(count, locale);
}

QMenu* ViewButtons::makeDayMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    // Entries start at 1, so the 0 of a vanished model checks none of them, and neither does a
    // count above menuDays.
    const int current = m_model ? m_model->dayCount() : 0;
    for (int count = 1; count <= CalendarModel::menuDays; ++count) {
        QAction* action = menu->addAction(menuTitle(count));
        action->setCheckable(true);
        action->setChecked(count == current);
        action->setData(count);
        group->addAction(action);
        // The action captures a weak pointer of its own and not this, since the menu hangs on the
        // caller's parent and may outlive the buttons.
        QPointer<CalendarModel> model = m_model;
        connect(action, &QAction::triggered, menu, [model, count] {
            if (model)
                model->setDayCount(count);
        });
    }
    return menu;
}

void ViewButtons::dayClicked()
{
    if (!m_model)
        return;
    // From the month view the first click just returns to the days; the menu takes a second click.
    if (m_model->month()) {
        m_model->setMonth(false);
        return;
    }
    QMenu* menu = makeDayMenu(this);
    // popup() returns at once, so the menu has to live on past this function and delete itself
    // when it closes; otherwise each click would leave one more menu under this widget.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_day->mapToGlobal(QPoint(0, m_day->height())));
}

void ViewButtons::follow()
{
    if (!m_model)
        return;
    const CalendarModel::WidthClass widthClass = m_model->widthClass();
    const bool narrow = widthClass == CalendarModel::WidthClass::Compact;
    const double inset = narrow ? 8 : 14;
    m_row->setSpacing(narrow ? 6 : 7);
    m_eye->setVisible(!narrow);
    m_switcher->setVisible(!CalendarModel::forcedDays(widthClass).has_value());
    bool todayShown = !narrow;
    if (narrow) {
        // The current time is cut to the start of its day before the lookup, so the hour has no
        // part in the match.
        const QDateTime today = CalendarModel::startOfDay(Clock::shared().now());
        todayShown = !m_model->days().contains(today);
    }
    m_todayGroup->setVisible(todayShown);
    for (SegmentButton* segment : { m_month, m_day, m_today })
        segment->setSideInset(inset);
    m_month->setLit(m_model->month());
    m_day->setLit(!m_model->month());
    m_day->setTitle(dayLabel(m_model->dayCount()));
    for (ToolbarButton* arrow : { m_previous, m_next }) {
        ToolbarButtonLook look = arrow->look();
        if (look.width != (narrow ? 32 : 34)) {
            look.width = narrow ? 32 : 34;
            arrow->setLook(look);
        }
    }
    // Hidden items and new insets alter the size hint, so the widget takes its new size here and
    // then tells the layout around it.
    adjustSize();
    updateGeometry();
}
