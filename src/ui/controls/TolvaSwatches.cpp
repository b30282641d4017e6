#include "ui/controls/TolvaSwatches.h"

#include "base/RGB.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TolvaSwatches::TolvaSwatches(const std::optional<QString>& selected, QWidget* parent)
    : QWidget(parent)
    , m_selected(selected)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    controlaccessibility::ensureInstalled();
    setAccessibleName(QCoreApplication::translate("TolvaSwatches", "Colour"));
}

QString TolvaSwatches::swatchName(int index)
{
    // In the order of the fixed swatches.
    static const char* const names[] = { QT_TRANSLATE_NOOP("TolvaSwatches", "Red"),
        QT_TRANSLATE_NOOP("TolvaSwatches", "Orange"), QT_TRANSLATE_NOOP("TolvaSwatches", "Yellow"),
        QT_TRANSLATE_NOOP("TolvaSwatches", "Green"), QT_TRANSLATE_NOOP("TolvaSwatches", "Teal"),
        QT_TRANSLATE_NOOP("TolvaSwatches", "Blue"), QT_TRANSLATE_NOOP("TolvaSwatches", "Purple"),
        QT_TRANSLATE_NOOP("TolvaSwatches", "Pink"), QT_TRANSLATE_NOOP("TolvaSwatches", "White"),
        QT_TRANSLATE_NOOP("TolvaSwatches", "Grey"), QT_TRANSLATE_NOOP("TolvaSwatches", "Black") };
    if (index < 0 || index >= int(std::size(names)))
        return index >= 0 && index < int(Theme::swatches().size()) ? Theme::swatches()[index] : QString();
    return QCoreApplication::translate("TolvaSwatches", names[index]);
}

int TolvaSwatches::accessibleItemCount() const
{
    return int(Theme::swatches().size());
}

QAccessible::State TolvaSwatches::accessibleItemState(int index) const
{
    QAccessible::State state;
    state.checkable = true;
    state.checked = markedIndex() == index;
    state.disabled = !isEnabled();
    return state;
}

void TolvaSwatches::accessibleItemPress(int index)
{
    if (index < 0 || index >= accessibleItemCount())
        return;
    Q_EMIT picked(index == markedIndex() ? std::nullopt : std::optional<QString>(Theme::swatches()[index]));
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
