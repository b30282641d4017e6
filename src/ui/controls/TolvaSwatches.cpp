#include "ui/controls/TolvaSwatches.h"

#include "base/RGB.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TolvaSwatches::TolvaSwatches(const std::optional<QString>& selected, QWidget* parent)
    : QWidget(parent)
    , m_selected(selected)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TolvaSwatches::setSelected(const std::optional<QString>& selected)
{
    m_selected = selected;
    update();
}

std::optional<int> TolvaSwatches::markedIndex() const
{
    if (!m_selected)
        return std::nullopt;
    // Only the caller's string is lower-cased; the swatches are stored lower-case.
    const qsizetype index = Theme::swatches().indexOf(m_selected->toLower());
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}

QRectF TolvaSwatches::swatchRect(int index) const
{
    const double y = (height() - diameter) / 2;
    return { index * (diameter + spacing), y, diameter, diameter };
}

QSize TolvaSwatches::sizeHint() const
{
    const auto count = double(Theme::swatches().size());
    return { int(std::ceil(count * diameter + (count - 1) * spacing)), int(diameter) };
}

std::optional<int> TolvaSwatches::indexAt(const QPointF& point) const
{
    for (int i = 0; i < int(Theme::swatches().size()); ++i) {
        const QRectF circle = swatchRect(i);
        const QPointF d = point - circle.center();
        if (std::hypot(d.x(), d.y()) <= diameter / 2)
            return i;
    }
    return std::nullopt;
}

void TolvaSwatches::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position()) : std::nullopt;
}

void TolvaSwatches::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<int> index = indexAt(event->position());
    const bool same = index && index == m_pressed;
    m_pressed.reset();
    if (!same || event->button() != Qt::LeftButton)
        return;
    const QString& hex = Theme::swatches()[*index];
    Q_EMIT picked(index == markedIndex() ? std::nullopt : std::optional<QString>(hex));
}

void TolvaSwatches::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<int> marked = markedIndex();
    const std::optional<Icon> check = SystemSymbol::icon(u"checkmark");
    for (int i = 0; i < int(Theme::swatches().size()); ++i) {
        const QString& hex = Theme::swatches()[i];
        const QRectF circle = swatchRect(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toColor(RGB::fromHex(QStringView(hex)).value_or(RGB::fallback())));
        painter.drawEllipse(circle);
        if (marked == i && check)
            IconView::paint(
                painter, *check, QRectF(circle.center() - QPointF(3.5, 3.5), QSizeF(7, 7)), Theme::swatchTick(hex));
    }
}
