/*
 * Gives the range panel two clickable row widgets, one wrapping given content on a card ground,
 * the other painting a single line itself. Both keep their own copy of the row and ask the panel
 * state which id is lit, so hovering writes that shared state and painting reads it. Press and
 * release go through the same two helpers, which queue the row's action instead of calling it in
 * place. The model is held weakly; once it is gone, both paint unlit and ignore hovering.
 */
#include "app/range/RangeCard.h"

#include "app/range/RangeCardShape.h"
#include "model/core/CalendarModel.h"
#include "model/range/RangePanelSection.h"
#include "ui/style/TolvaPalette.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

void light(RangePanelState& state, const RangeRow& row, bool on)
{
    if (on && row.enabled)
        state.setLit(row.id);
    else if (!on && state.lit() == row.id)
        state.setLit(std::nullopt);
}

namespace {

// Called once from each constructor, so a widget keeps the enabled state it was made with; the
// list makes new widgets when that state changes. The widget owns the effect, and RangeCardShadows
// multiplies its opacity into the shadows it draws for a card.
void rangeCardDim(QWidget* widget, bool enabled)
{
    if (enabled)
        return;
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0.4);
    widget->setGraphicsEffect(effect);
}

/// Whether a release ends a left click pressed on `widget`; clears the press.
bool rangeCardClicked(QWidget* widget, bool& pressed, QMouseEvent* event)
{
    event->accept();
    // The press is taken before button and position are tested, so a release with another button
    // or outside the widget still uses it up.
    return std::exchange(pressed, false) && event->button() == Qt::LeftButton
        && widget->rect().contains(event->position().toPoint());
}

/// Runs an enabled row from a copy on the next turn of the event loop: the
/// run may rebuild the list its widget is in, or take the panel away, while
/// the click that ran it is still being handled.
void rangeCardRun(const RangeRow& row)
{
    if (!row.enabled || !row.run)
        return;
    // The application is the context, not the widget, because a queued call is dropped when its
    // context object is destroyed first.
    QMetaObject::invokeMethod(qApp, row.run, Qt::QueuedConnection);
}

} // namespace

// ---- Card ----

RangeCard::RangeCard(CalendarModel& model, RangeRow row, double leading, bool fill, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_row(std::move(row))
{
    setObjectName(QStringLiteral("rangeCard:") + m_row.id);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(leading), 10, 10, 10);
    layout->setSpacing(0);
    // A filling card gives its content the whole width (a caret box in it stretches).
    layout->addWidget(content, fill ? 1 : 0);
    setSizePolicy(fill ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without this the content would receive the presses meant for the card.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangeCardDim(this, m_row.enabled);
}

bool RangeCard::lit() const
{
    return m_model && m_model->rangePanel().lit() == m_row.id;
}

void RangeCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    RangeCardShape::paintGround(p, QRectF(rect()), this, lit());
}

void RangeCard::enterEvent(QEnterEvent*)
{
    if (m_model)
        light(m_model->rangePanel(), m_row, true);
}

void RangeCard::leaveEvent(QEvent*)
{
    if (m_model)
        light(m_model->rangePanel(), m_row, false);
}

void RangeCard::mousePressEvent(QMouseEvent* event)
{
    // A press with another button also disarms an earlier left one.
    m_pressed = event->button() == Qt::LeftButton && m_row.enabled;
    event->accept();
}

void RangeCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (rangeCardClicked(this, m_pressed, event))
        rangeCardRun(m_row);
}

// ---- Row line ----

RowLine::RowLine(CalendarModel& model, RangeRow row, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_row(std::move(row))
{
    setObjectName(QStringLiteral("rowLine:") + m_row.id);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rangeCardDim(this, m_row.enabled);
}

bool RowLine::lit() const
{
    return m_model && m_model->rangePanel().lit() == m_row.id;
}

QSize RowLine::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The dot takes 9 points and a gap of 6; the 8 added below are 4 on each side. With a dot, a
    // title 80 wide asks for 15 + 80 + 8 = 103, and painting then leaves it 103 - 19 - 4 = 80.
    const int dot = m_row.dot ? 15 : 0;
    return { dot + metrics.horizontalAdvance(m_row.title) + 8, metrics.height() + 2 };
}

void RowLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    if (lit()) {
        QColor tint = palette.fieldText();
        tint.setAlphaF(0.07);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 5, 5);
        p.fillPath(path, tint);
    }
    // The highlight reaches 4 points beyond the text row on each side.
    double x = 4;
    const double mid = height() / 2.0;
    if (m_row.dot) {
        // An outline would make the dot wider than 9; the title sets its own pen below.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(float(m_row.dot->r), float(m_row.dot->g), float(m_row.dot->b)));
        p.drawEllipse(QRectF(x, mid - 4.5, 9, 9));
        x += 15;
    }
    p.setPen(palette.fieldText());
    const QFontMetrics metrics(font());
    const QRectF text(x, 0, width() - x - 4, height());
    p.drawText(
        text, Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(m_row.title, Qt::ElideRight, int(text.width())));
}

void RowLine::enterEvent(QEnterEvent*)
{
    if (m_model)
        light(m_model->rangePanel(), m_row, true);
}

void RowLine::leaveEvent(QEvent*)
{
    if (m_model)
        light(m_model->rangePanel(), m_row, false);
}

void RowLine::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton && m_row.enabled;
    event->accept();
}

void RowLine::mouseReleaseEvent(QMouseEvent* event)
{
    if (rangeCardClicked(this, m_pressed, event))
        rangeCardRun(m_row);
}
