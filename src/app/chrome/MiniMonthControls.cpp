#include "app/chrome/MiniMonthControls.h"

#include "app/window/HoverTip.h"
#include "model/calendars/MonthViewSection.h"
#include "model/core/CalendarModel.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

MiniMonthButton::MiniMonthButton(
    const QString& symbol, const QString& tip, std::function<void()> action, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_symbol(symbol)
    , m_tipText(tip)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    HoverTip::attach(this, tip);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void MiniMonthButton::onStateChanged(State was)
{
    if (isOver() != was.over)
        update();
}

void MiniMonthButton::paintEvent(QPaintEvent*)
{
    const auto icon = SystemSymbol::icon(m_symbol);
    if (!icon)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(inkOpacity());
    constexpr double size = 12;
    const QRectF frame(rect());
    IconView::paint(painter, *icon, QRectF(frame.center().x() - size / 2, frame.center().y() - size / 2, size, size),
        Theme::icon(ColorScheme::isDark(this)));
}

MiniMonthControls::MiniMonthControls(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_back(new MiniMonthButton(
          u"arrow.uturn.backward"_s, u"Back to the calendar’s month"_s,
          [this] {
              if (m_model)
                  m_model->monthView().setMiniMonth(std::nullopt);
          },
          this))
    , m_previous(new MiniMonthButton(
          u"chevron.up"_s, u"Previous month"_s,
          [this] {
              if (m_model)
                  m_model->monthView().shiftMiniMonth(-1);
          },
          this))
    , m_next(new MiniMonthButton(
          u"chevron.down"_s, u"Next month"_s,
          [this] {
              if (m_model)
                  m_model->monthView().shiftMiniMonth(1);
          },
          this))
{
    m_back->setGraphicsEffect(new QGraphicsOpacityEffect(m_back));
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.has(CalendarModel::Field::MiniMonth))
            follow(true);
    });
    follow(false);
}

QSize MiniMonthControls::sizeHint() const
{
    return { int(std::lround(52 + 26 * m_backShown.value())), 31 };
}

void MiniMonthControls::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void MiniMonthControls::follow(bool animated)
{
    const double to = m_model && m_model->monthView().miniMonth() ? 1 : 0;
    if (m_backShown.target() == to && (m_backShown.isRunning() || m_backShown.value() == to))
        return;
    const auto step = [this] {
        updateGeometry();
        place();
    };
    if (animated)
        m_backShown.animateTo(to, Animation::easeOut(0.15), step);
    else
        m_backShown.jumpTo(to);
    step();
}

void MiniMonthControls::place()
{
    // The row keeps its trailing edge: the arrows slide over as the back button comes and goes.
    const double shown = m_backShown.value();
    const int right = width();
    m_next->move(right - 26, (height() - 31) / 2);
    m_previous->move(right - 52, (height() - 31) / 2);
    m_back->move(int(std::lround(right - 52 - 26 * shown)), (height() - 31) / 2);
    static_cast<QGraphicsOpacityEffect*>(m_back->graphicsEffect())->setOpacity(shown);
    m_back->setVisible(shown > 0);
}
