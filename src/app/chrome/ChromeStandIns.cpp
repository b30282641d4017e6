#include "app/chrome/ChromeStandIns.h"

#include "model/CalendarModel.h"
#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QPaintEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace standin {

NotificationsAnchor::NotificationsAnchor(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

NotificationsButton::NotificationsButton(double iconSize, double height, QWidget* parent)
    : QWidget(parent)
    , m_iconSize(iconSize)
    , m_height(height)
{
    setToolTip(u"Notifications"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize NotificationsButton::sizeHint() const
{
    return { int(m_height), int(m_height) };
}

void NotificationsButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    const QRectF icon(frame.center().x() - m_iconSize / 2, frame.center().y() - m_iconSize / 2, m_iconSize, m_iconSize);
    IconView::paint(painter, Icon::bell(), icon, Theme::icon(ColorScheme::isDark(this)));
}

CombinedPicks::CombinedPicks(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(int(height));
}

} // namespace standin
