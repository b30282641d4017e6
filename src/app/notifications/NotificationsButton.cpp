/*
 * Draws a bell with an unread badge and toggles the notification list through the model. The
 * button keeps no open state or count of its own: a click flips the model's shown flag, the
 * model's change signal leads to follow, and painting reads both values afresh. Hover is the one
 * state kept here for drawing.
 */
#include "app/notifications/NotificationsButton.h"

#include "app/notifications/NotificationsPopover.h"
#include "model/core/CalendarModel.h"
#include "model/notifications/NotificationsSection.h"
#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/icons/Phosphor.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// The badge sits 2 right of and 1 above the square's top-trailing corner, so
// the widget is that much larger than the square.
constexpr int kBadgeRight = 2;
constexpr int kBadgeUp = 1;

QFont badgeFont()
{
    QFont font;
    font.setPixelSize(9);
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

NotificationsButton::NotificationsButton(CalendarModel& model, double iconSize, double height, QWidget* parent)
    : QAbstractButton(parent)
    , m_model(&model)
    , m_iconSize(iconSize)
    , m_height(height)
    , m_host(nullptr)
{
    setObjectName(u"notificationsButton"_s);
    setAccessibleName(QCoreApplication::translate("NotificationsButton", "Notifications"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    m_host = new NotificationsPopover(model, this, NotificationsPopover::Host::Button);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->notifications().setShown(!m_model->notifications().shown());
    });
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.has(CalendarModel::Field::Notifications))
            follow();
    });
    // Sets the tooltip for the current count, since no change signal may have come yet.
    follow();
}

// An empty string means no badge. 7 gives "7", 99 gives "99" and 100 gives "99+", which bounds the
// badge's width.
QString NotificationsButton::badgeText(qint64 unread)
{
    if (unread <= 0)
        return {};
    return unread <= 99 ? QString::number(unread) : u"99+"_s;
}

// Shows the exact count where the badge is capped: 120 reads "Notifications (120 unread)".
QString NotificationsButton::toolTipText(qint64 unread)
{
    if (unread <= 0)
        return u"Notifications"_s;
    return u"Notifications ("_s + QString::number(unread) + u" unread)"_s;
}

QSize NotificationsButton::sizeHint() const
{
    // The extra space holds the badge's overhang, as a widget can't paint outside itself: a height
    // of 28 gives 30 × 29.
    return { int(m_height) + kBadgeRight, int(m_height) + kBadgeUp };
}

void NotificationsButton::follow()
{
    if (!m_model)
        return;
    setToolTip(toolTipText(m_model->notifications().unread()));
    // Repaints even if the tooltip is unchanged, because the open tint also comes from the model.
    update();
}

void NotificationsButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    const QColor ink = Theme::icon(dark);
    const QRectF square(0, kBadgeUp, m_height, m_height);
    const bool shown = m_model && m_model->notifications().shown();
    // Open takes precedence over hover, and zero leaves the ground unpainted.
    const double tint = shown ? (dark ? 0.26 : 0.16) : m_hover ? (dark ? 0.10 : 0.08) : 0;
    if (tint > 0) {
        QColor ground = ink;
        ground.setAlphaF(tint);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawRoundedRect(square, 6, 6);
    }
    const Icon bell = Phosphor::icon(u"bell"_s).value_or(Icon::settings());
    const QRectF icon(
        square.center().x() - m_iconSize / 2, square.center().y() - m_iconSize / 2, m_iconSize, m_iconSize);
    IconView::paint(painter, bell, icon, ink);

    const QString badge = badgeText(m_model ? m_model->notifications().unread() : 0);
    if (badge.isEmpty())
        return;
    const QFont font = badgeFont();
    const QFontMetricsF metrics(font);
    // A digit 5 wide gives 13, raised to 14 so that it sits in a circle when the height is 14 too;
    // wider text stretches the capsule.
    const qreal width = std::max<qreal>(14, metrics.horizontalAdvance(badge) + 8);
    const qreal height = std::max<qreal>(14, metrics.height());
    // Anchored at the right, so longer counts grow leftwards over the bell. For a square of 28 and
    // a badge 14 wide it spans 16 to 30, ending at the widget's edge.
    const QRectF capsule(square.right() + kBadgeRight - width, square.top() - kBadgeUp, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ovNow());
    painter.drawRoundedRect(capsule, height / 2, height / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(capsule, Qt::AlignCenter, badge);
}

void NotificationsButton::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void NotificationsButton::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}
