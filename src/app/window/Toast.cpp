/*
 * Sizes and paints a notice card inside a larger transparent widget whose margin leaves room for
 * the shadow. setText() drives the rest: it stores the text, resizes to sizeHint() and drops the
 * cached shadow, and card() then derives the card from the widget's new width. Painting and
 * checkFrame() both start from card(), so check, text and ground stay aligned.
 */
#include "app/window/Toast.h"

#include "app/window/WindowShadow.h"
#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QFont toastFont()
{
    QFont font;
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

Toast::Toast(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setText(text);
}

bool Toast::hasCheck(const QString& text)
{
    return text == u"Link Copied"_s;
}

double Toast::margin()
{
    // The shadow hangs shadowDrop lower, so the bottom needs blur reach plus drop; the same margin
    // on all sides keeps the card centred.
    return windowshadow::reach(shadowBlur) + shadowDrop;
}

void Toast::setText(const QString& text)
{
    m_text = text;
    resize(sizeHint());
    // The cached image fits the old card width; a null image makes the next dark paint build a new
    // one.
    m_shadow = {};
    updateGeometry();
    update();
}

QSize Toast::sizeHint() const
{
    double content = QFontMetricsF(toastFont()).horizontalAdvance(m_text);
    if (hasCheck(m_text))
        content += iconSize + spacing;
    const double m = margin();
    // Rounding up keeps the text from being cut; card() takes up the fraction gained.
    return QSize(int(std::ceil(content + 2 * sidePadding + 2 * m)), int(std::ceil(height + 2 * m)));
}

QRectF Toast::checkFrame() const
{
    if (!hasCheck(m_text))
        return {};
    const QRectF frame = card();
    // In a card 42 high the 16-pixel check starts 13 below the card's top (21 - 8).
    return { frame.left() + sidePadding, frame.center().y() - iconSize / 2, iconSize, iconSize };
}

QRectF Toast::card() const
{
    const double m = margin();
    return QRectF(m, m, width() - 2 * m, height);
}

void Toast::paintEvent(QPaintEvent*)
{
    const bool dark = ColorScheme::isDark(this);
    const QRectF frame = card();
    QPainterPath shape;
    shape.addRoundedRect(frame, radius, radius);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (dark) {
        if (m_shadow.isNull()) {
            QPainterPath local;
            local.addRoundedRect(QRectF(QPointF(0, 0), frame.size()), radius, radius);
            m_shadow = windowshadow::make(local, shadowBlur, 0.4, devicePixelRatioF());
        }
        const double reach = windowshadow::reach(shadowBlur);
        // The image extends the blur's reach beyond the shape, hence the step back by that much
        // before the drop.
        painter.drawImage(frame.topLeft() + QPointF(-reach, shadowDrop - reach), m_shadow);
    }
    painter.fillPath(shape, dark ? toColor(Theme::darkScale()[7]) : QColor(Qt::white));
    if (!dark) {
        painter.setPen(QPen(QColor(0, 0, 0, int(std::lround(0.06 * 255))), 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel of inset keeps the one-pixel line wholly inside the card.
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
    // The primary label colour of the scheme.
    const QColor ink = dark ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
    if (hasCheck(m_text))
        IconView::paint(painter, Icon::checkBold(), checkFrame(), ink);
    painter.setPen(ink);
    painter.setFont(toastFont());
    double x = frame.left() + sidePadding;
    if (hasCheck(m_text))
        x += iconSize + spacing;
    painter.drawText(QRectF(x, frame.top(), frame.right() - sidePadding - x + 1, frame.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}
