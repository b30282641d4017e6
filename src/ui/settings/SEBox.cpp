/*
 * Wraps one content widget in a padded row and paints the rounded ground behind it, reading the
 * scheme and palette at each paint, so setGround only has to store its choice and ask for a
 * repaint.
 */
#include "ui/settings/SEBox.h"

#include "ui/settings/SE.h"
#include "ui/style/ColorScheme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

SEBox::SEBox(QWidget* content, std::optional<double> height, QWidget* parent)
    : QWidget(parent)
    , m_height(height)
    , m_row(new QHBoxLayout(this))
{
    // The static font() hides QWidget::font(), so this sets the kit's font rather than the
    // widget's own.
    setFont(font());
    m_row->setContentsMargins(int(padding), 0, int(padding), 0);
    m_row->setSpacing(0);
    if (content)
        m_row->addWidget(content, 0, Qt::AlignVCenter);
    // Rounded up so that a fractional height is never cut: 30.5 gives 31.
    if (height)
        setMinimumHeight(int(std::ceil(*height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QFont SEBox::font()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

void SEBox::setGround(std::optional<PaletteColour> ground)
{
    m_ground = ground;
    update();
}

void SEBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    const QRectF box = QRectF(rect());
    painter.setPen(Qt::NoPen);
    if (m_ground) {
        painter.setBrush(m_ground->in(TolvaPalette::of(this)));
        painter.drawRoundedRect(box, radius, radius);
        return;
    }
    painter.setBrush(SE::box(dark));
    painter.drawRoundedRect(box, radius, radius);
    const QColor line = SE::boxLine(dark);
    if (line.alpha() > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(line, 1));
        // A 1-wide pen straddles its path, so the half-point inset keeps the whole line inside the
        // widget, and radius 7.5 follows the ground's 8.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
}
