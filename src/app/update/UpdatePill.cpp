/*
 * Draws a capsule-shaped button and keeps it in step with the updater. Each stateChanged signal
 * runs follow(), which turns the updater's state into text, enabled flag and tooltip; sizeHint()
 * and paintEvent() then work from that text. A click only calls install(): the pill itself changes
 * once the updater reports a new state. The pointer handlers share m_hover, which fill() reads at
 * paint time.
 */
#include "app/update/UpdatePill.h"

#include "app/update/AppUpdater.h"
#include "ui/style/TextFit.h"
#include "ui/style/TolvaPalette.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

UpdatePill::UpdatePill(QWidget* parent)
    : UpdatePill(AppUpdater::shared(), parent)
{
}

UpdatePill::UpdatePill(AppUpdater& updater, QWidget* parent)
    : QAbstractButton(parent)
    , m_updater(&updater)
{
    setObjectName(u"updatePill"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Makes Qt send the HoverEnter and HoverLeave events that event() reads.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&updater, &AppUpdater::stateChanged, this, &UpdatePill::follow);
    // m_updater turns null when the updater is destroyed, so a later click does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_updater)
            m_updater->install();
    });
    // The signal tells only of later changes; this call takes up the state the updater is already
    // in.
    follow();
}

bool UpdatePill::busy() const
{
    return m_updater && m_updater->state().kind == AppUpdater::State::Kind::Updating;
}

void UpdatePill::follow()
{
    // With the updater gone the pill counts as idle: enabled, without a tooltip.
    const AppUpdater::State state = m_updater ? m_updater->state() : AppUpdater::State::idle();
    setText(busy() ? u"Updating…"_s : u"Update available"_s);
    // A disabled button emits no clicked, so the pill can't ask for a second installation
    // meanwhile.
    setEnabled(!busy());
    setToolTip(state.kind == AppUpdater::State::Kind::Failed ? state.message : QString());
    updateGeometry();
    update();
}

QFont UpdatePill::pillFont() const
{
    QFont font = this->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

QSize UpdatePill::sizeHint() const
{
    const double text = QFontMetricsF(pillFont()).horizontalAdvance(this->text());
    // Rounded up so the text is not elided at its own hint: a text 93.4 wide gives 113.4, hence
    // 114.
    return { int(std::ceil(text + 2 * padding)), int(height) };
}

QColor UpdatePill::fill() const
{
    const TolvaPalette palette = TolvaPalette::of(this);
    return m_hover && !busy() ? palette.primaryHover() : palette.primary();
}

void UpdatePill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    QPainterPath capsule;
    // Half the height as radius makes the ends semicircles: 13 at a height of 26.
    capsule.addRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    painter.fillPath(capsule, fill());
    painter.setFont(pillFont());
    painter.setPen(TolvaPalette::of(this).onAccent());
    const QRectF line = frame.adjusted(padding, 0, -padding, 0);
    const QString shown = QFontMetricsF(pillFont()).elidedText(text(), Qt::ElideRight, line.width());
    if (TextFit::watching()) {
        TextFit::checkLine(this, text(), pillFont(), line);
        TextFit::checkUncovered(this, text(), line);
    }
    painter.drawText(line, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

void UpdatePill::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void UpdatePill::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

bool UpdatePill::event(QEvent* event)
{
    // A disabled button gets no enter or leave: the pointer is followed anyway,
    // so the fill is right again when the installation ends under it.
    if (event->type() == QEvent::HoverEnter)
        m_hover = true;
    else if (event->type() == QEvent::HoverLeave)
        m_hover = false;
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
    // The base class must get every event, as it dispatches to paintEvent(), enterEvent() and
    // leaveEvent().
    return QAbstractButton::event(event);
}
