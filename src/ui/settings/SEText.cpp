/*
 * Paints two kinds of one-line text and wraps a view in a bottom gap that depends on the form of
 * its subtree. Both text widgets measure with the font they paint with and end the text in an
 * ellipsis when it does not fit. The gap is set again whenever SEGap is polished, gets a new
 * parent or hears that the inline setting changed.
 */
#include "ui/settings/SEText.h"

#include "ui/controls/SettingsEditor.h"
#include "ui/settings/SE.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextInk.h"
#include "ui/style/TolvaFont.h"

#include <QFontDatabase>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

QFont textFont(int size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

} // namespace

SESubheading::SESubheading(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont SESubheading::font()
{
    return TolvaFont::allSmallCaps(textFont(10, QFont::Medium));
}

QSize SESubheading::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Measures the converted text, as that is what gets painted. A width of 41.2 asks for 42,
    // since 41 would cut the last letter.
    return { int(std::ceil(metrics.horizontalAdvance(TolvaFont::allSmallCapsText(m_text)))),
        int(std::ceil(metrics.height())) };
}

QSize SESubheading::minimumSizeHint() const
{
    // A zero width lets a layout squeeze the heading, which then shortens its text; the height
    // never gives way.
    return { 0, sizeHint().height() };
}

void SESubheading::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Dimmed on purpose, yet no fainter than a 2:1 contrast with a white card.
    QColor ink = SE::primary(ColorScheme::isDark(this));
    ink.setAlphaF(0.3f);
    painter.setPen(ink);
    painter.setFont(font());
    const TextInk::Dim dimmed(ink);
    const QString text = TolvaFont::allSmallCapsText(m_text);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(text, Qt::ElideRight, width()));
}

SELabel::SELabel(const QString& text, bool off, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_off(off)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SELabel::setOff(bool off)
{
    m_off = off;
    // Only the opacity changes, not the size, so a repaint is enough.
    update();
}

QFont SELabel::font()
{
    return textFont(12, QFont::Medium);
}

QSize SELabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return { int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height())) };
}

void SELabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_off ? 0.45 : 1.0);
    painter.setPen(toColor(SE::muted()));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}

SEGap::SEGap(QWidget* view, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // Begins with the gap of the card form, because the final parent may not be known yet; the
    // polish event corrects it before the first show.
    layout->setContentsMargins(0, 0, 0, gap);
    layout->setSpacing(0);
    layout->addWidget(view);
}

int SEGap::bottom() const
{
    return SettingsEditor::seInline(this) ? 0 : gap;
}

bool SEGap::event(QEvent* event)
{
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange
        || event->type() == SettingsEditor::inlineChanged())
        applyForm();
    return QWidget::event(event);
}

void SEGap::applyForm()
{
    if (layout())
        layout()->setContentsMargins(0, 0, 0, bottom());
}

// The result has no parent, so it belongs to the caller until a layout or parent takes it.
SEGap* seGap(QWidget* view)
{
    return new SEGap(view);
}
