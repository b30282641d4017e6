#include "ui/style/TolvaPalette.h"

#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

namespace {

QColor hex(QStringView literal)
{
    return toColor(builtInColour(literal));
}

QColor white(float alpha)
{
    return QColor::fromRgbF(1, 1, 1, alpha);
}

QColor black(float alpha)
{
    return QColor::fromRgbF(0, 0, 0, alpha);
}

} // namespace

TolvaPalette TolvaPalette::of(const QWidget* widget)
{
    return TolvaPalette(ColorScheme::isDark(widget));
}

QColor TolvaPalette::pick(const QColor& dark, const QColor& light) const
{
    return m_dark ? dark : light;
}

QColor TolvaPalette::ground() const
{
    if (!m_dark)
        return hex(u"#ffffff");
    return Theme::blackDark() ? QColor(Qt::black) : hex(u"#191919");
}

QColor TolvaPalette::card() const
{
    return pick(hex(u"#1f1f1f"), hex(u"#ffffff"));
}

QColor TolvaPalette::cardHover() const
{
    return pick(hex(u"#262626"), hex(u"#f7f7f6"));
}

QColor TolvaPalette::field() const
{
    return pick(hex(u"#2b2b2b"), hex(u"#ebeae8"));
}

QColor TolvaPalette::chip() const
{
    return pick(white(0.1), hex(u"#f5f5f5"));
}

QColor TolvaPalette::chipFocused() const
{
    return pick(white(0.14), hex(u"#ededed"));
}

QColor TolvaPalette::signInField() const
{
    return pick(hex(u"#2b2b2b"), hex(u"#fbe5bf"));
}

QColor TolvaPalette::segmentTrack() const
{
    return pick(black(1), hex(u"#fbe5bf"));
}

QColor TolvaPalette::segmentOn() const
{
    return pick(QColor::fromRgbF(1.0f, 70 / 255.0f, 28 / 255.0f, 0.57f), white(1));
}

QColor TolvaPalette::segmentOnEdge() const
{
    return pick(QColor::fromRgbF(1.0f, 118 / 255.0f, 118 / 255.0f, 0.42f), QColor(Qt::transparent));
}

QColor TolvaPalette::segmentOnText() const
{
    return pick(white(1), black(1));
}

QColor TolvaPalette::segmentText() const
{
    return pick(hex(u"#999999"), hex(u"#a08c70"));
}

QColor TolvaPalette::dayOn() const
{
    return pick(hex(u"#82372e"), hex(u"#ea8e8e"));
}

QColor TolvaPalette::button() const
{
    return pick(hex(u"#2b2b2b"), hex(u"#e8e7e5"));
}

QColor TolvaPalette::buttonHover() const
{
    return pick(hex(u"#414141"), hex(u"#dcdad7"));
}

QColor TolvaPalette::primary() const
{
    return pick(hex(u"#82372e"), hex(u"#b84a3c"));
}

QColor TolvaPalette::primaryHover() const
{
    return pick(hex(u"#8f3f35"), hex(u"#c25446"));
}

QColor TolvaPalette::destructive() const
{
    return pick(hex(u"#711515"), hex(u"#b02020"));
}

QColor TolvaPalette::destructiveHover() const
{
    return pick(hex(u"#7e1c1c"), hex(u"#bc2a2a"));
}

QColor TolvaPalette::onAccent() const
{
    return pick(hex(u"#ececec"), hex(u"#ffffff"));
}

QColor TolvaPalette::divider() const
{
    return pick(white(0.04), black(0.06));
}

QColor TolvaPalette::icon() const
{
    return pick(hex(u"#d6d6d6"), hex(u"#3d3d3d"));
}

QColor TolvaPalette::switchOn() const
{
    return pick(hex(u"#96581d"), hex(u"#d27a2c"));
}

QColor TolvaPalette::switchOnKnob() const
{
    return pick(hex(u"#ececec"), hex(u"#ffffff"));
}

QColor TolvaPalette::switchOff() const
{
    return pick(hex(u"#414141"), hex(u"#d3d1ce"));
}

QColor TolvaPalette::switchOffKnob() const
{
    return pick(hex(u"#151515"), hex(u"#ffffff"));
}

QColor TolvaPalette::backdrop() const
{
    return pick(black(0.4), black(0.25));
}

QColor TolvaPalette::header1() const
{
    return pick(hex(u"#ececec"), hex(u"#2e2e2e"));
}

QColor TolvaPalette::header2() const
{
    return pick(white(1), black(1));
}

QColor TolvaPalette::label() const
{
    return pick(hex(u"#bababa"), hex(u"#5c5c5c"));
}

QColor TolvaPalette::valueLabel() const
{
    return pick(hex(u"#e6e6e6"), hex(u"#333333"));
}

QColor TolvaPalette::caption() const
{
    return pick(hex(u"#bababa"), hex(u"#6b6b6b"));
}

QColor TolvaPalette::fieldText() const
{
    return pick(hex(u"#e6e6e6"), hex(u"#2e2e2e"));
}

QColor TolvaPalette::placeholder() const
{
    return pick(hex(u"#595959"), hex(u"#a6a6a6"));
}

QColor TolvaPalette::listItem() const
{
    return pick(hex(u"#bababa"), hex(u"#4d4d4d"));
}

QColor TolvaPalette::listSecondary() const
{
    return pick(hex(u"#595959"), hex(u"#8c8c8c"));
}

QColor TolvaPalette::glyph() const
{
    return pick(hex(u"#595959"), hex(u"#a6a6a6"));
}
