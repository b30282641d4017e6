/*
 * Builds a modal card as one vertical layout of header, optional content and button row, and
 * paints the rounded card behind it. The width is fixed at construction and the height follows
 * from the layout at that width. Whether the card paints itself is decided at each paint by a
 * property looked up through its ancestors, so a frame around it can take over the drawing without
 * the card being told.
 */
#include "ui/modal/TolvaModal.h"

#include "ui/controls/TolvaLabel.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The dynamic property through which `setCardDrawn` and `cardDrawn` communicate; both must use
// this one key.
constexpr char cardDrawnProperty[] = "tolvaModalCardDrawn";

TolvaLabel* headerLine(const QString& text, bool centred)
{
    // Created without a parent; the card takes ownership once the header layout joins its stack.
    auto* label = new TolvaLabel(
        text, TolvaFont::header2(), [](const TolvaPalette& p) { return p.header2(); }, TolvaLabel::Lines::Wrapped);
    label->setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    return label;
}

} // namespace

TolvaModal::TolvaModal(const QString& title, const std::optional<QString>& subtitle, bool centred,
    std::optional<double> width, QWidget* content, const QList<QWidget*>& buttons, QWidget* parent)
    : QWidget(parent)
    , m_centred(centred)
    , m_width(width.value_or(centred ? 273 : 351))
    , m_title(headerLine(title, centred))
    , m_content(content)
    , m_buttons(buttons)
{
    // Fixed before layout, so wrapped lines have a definite width to break at.
    setFixedWidth(int(m_width));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(15, 20, 15, 20);
    stack->setSpacing(20);

    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_title);
    if (subtitle) {
        m_subtitle = headerLine(*subtitle, centred);
        header->addWidget(m_subtitle);
    }
    stack->addLayout(header);
    if (content) {
        // Content that stretches (a modal body) takes the full inner width either way.
        const bool stretches = content->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
        // An empty alignment lets the content fill the row; centring would hold it to its own size
        // hint.
        stack->addWidget(content, 0, centred && !stretches ? Qt::AlignHCenter : Qt::Alignment());
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(7);
    // One stretch pushes the buttons to the trailing edge; a centred card balances it with a
    // second after them.
    row->addStretch(1);
    for (QWidget* button : buttons)
        row->addWidget(button, 0, Qt::AlignVCenter);
    if (centred)
        row->addStretch(1);
    stack->addLayout(row);

    addCardShadow(this);
}

TolvaModal::TolvaModal(const QString& title, const QList<QWidget*>& buttons, QWidget* parent)
    : TolvaModal(title, std::nullopt, false, std::nullopt, nullptr, buttons, parent)
{
}

void TolvaModal::addCardShadow(QWidget* card)
{
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.2f));
    shadow->setEnabled(false);
    card->setGraphicsEffect(shadow);
}

int TolvaModal::idealHeight() const
{
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(int(m_width))
                                         : layout()->totalSizeHint().height();
}

QSize TolvaModal::sizeHint() const
{
    return { int(m_width), idealHeight() };
}

bool TolvaModal::cardDrawn(const QWidget* widget)
{
    // The nearest widget with the property set decides, starting with `widget` itself, so an inner
    // false overrides an outer true.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(cardDrawnProperty);
        if (value.isValid())
            return value.toBool();
    }
    return false;
}

void TolvaModal::setCardDrawn(QWidget* widget, bool drawn)
{
    widget->setProperty(cardDrawnProperty, drawn);
    widget->update();
}

void TolvaModal::paintEvent(QPaintEvent*)
{
    const bool drawn = cardDrawn(this);
    const bool dark = ColorScheme::isDark(this);
    // Set before the early return, so a card whose frame draws it also loses its shadow. The
    // shadow shows in the dark scheme only.
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect()))
        shadow->setEnabled(dark && !drawn);
    if (drawn)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TolvaPalette(dark).card());
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
