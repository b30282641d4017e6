#include "app/when/WhenLook.h"

#include "ui/style/TolvaPalette.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

bool evenDigits(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(u'0');
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (!qFuzzyCompare(metrics.horizontalAdvance(QChar(digit)), zero))
            return false;
    }
    return true;
}

} // namespace

QFont WhenLook::digits(int pixelSize, QFont::Weight weight)
{
    static QHash<int, QFont> made;
    const int key = pixelSize * 1000 + int(weight);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    if (!evenDigits(font)) {
        for (const QString& family : { u"Inter"_s, u"DejaVu Sans"_s, u"Liberation Sans"_s, u"Noto Sans"_s }) {
            QFont other = font;
            other.setFamilies({ family });
            if (QFontInfo(other).family() == family && evenDigits(other)) {
                font = other;
                break;
            }
        }
    }
    made.insert(key, font);
    return font;
}

QColor WhenLook::boxFill(const QWidget* widget, bool focused)
{
    const TolvaPalette palette = TolvaPalette::of(widget);
    return focused ? palette.chipFocused() : palette.chip();
}

void WhenLook::paintBox(QPainter& painter, const QRectF& rect, const QWidget* widget, bool focused, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(boxFill(widget, focused));
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

QColor WhenLook::primary(const QWidget* widget, double opacity)
{
    QColor colour = TolvaPalette::of(widget).header1();
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

QColor WhenLook::secondary(const QWidget* widget)
{
    return TolvaPalette::of(widget).caption();
}
