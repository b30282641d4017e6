// SelectionToolbar: the floating "Enable"/"Disable" and "Remove" buttons over selected poll times.
#include "app/pane/SelectionToolbar.h"

#include "model/core/CalendarModel.h"
#include "model/polls/PollsSection.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

// Shared by sizeHint() and paintEvent(), so the measured width is that of the text drawn.
QFont toolFont()
{
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

QColor primary(const QWidget* widget)
{
    return ColorScheme::isDark(widget) ? toColor(Theme::darkScale()[0]) : QColor(Qt::black);
}

} // namespace

SelectionToolbar::ToolButton::ToolButton(
    const QString& label, bool danger, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_danger(danger)
{
    setText(label);
    // A click on the toolbar leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QSize SelectionToolbar::ToolButton::sizeHint() const
{
    // The 16 is the 8 pixels paintEvent() keeps free on each side. A label 40.3 wide gives 56.3,
    // rounded up to 57 so the text is never cut by a fraction.
    return { int(std::ceil(QFontMetricsF(toolFont()).horizontalAdvance(text()) + 16)), 22 };
}

void SelectionToolbar::ToolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground = primary(this);
    // Without the pointer over it the ground is fully transparent, and the toolbar's own box shows
    // through.
    ground.setAlphaF(m_hover ? 0.08 : 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
    painter.setFont(toolFont());
    painter.setPen(m_danger ? dangerText(ColorScheme::isDark(this)) : primary(this));
    painter.drawText(QRectF(rect()).adjusted(8, 0, -8, 0), Qt::AlignCenter, text());
}

void SelectionToolbar::ToolButton::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void SelectionToolbar::ToolButton::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

SelectionToolbar::ToolButton* SelectionToolbar::tool(
    const QString& label, bool danger, std::function<void()> action, QWidget* parent)
{
    return new ToolButton(label, danger, std::move(action), parent);
}

SelectionToolbar::SelectionToolbar(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    // The label and the action are decided at the click, from the model then.
    m_switch = tool(
        u"Disable"_s, false,
        [this] { m_model.polls().changeSelected(m_model.polls().selectionEnables() ? u"enable"_s : u"disable"_s); },
        this);
    // Unlike the switch, this button has a fixed label and command, so refresh() leaves it alone.
    m_remove = tool(
        u"Remove"_s, true, [this] { m_model.polls().changeSelected(u"remove"_s); }, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    row->addWidget(m_switch);
    row->addWidget(m_remove);
    // The "Disable" given above is only a start value; this sets the label for the current
    // selection.
    refresh();
}

void SelectionToolbar::refresh()
{
    const QString label = m_model.polls().selectionEnables() ? u"Enable"_s : u"Disable"_s;
    // An unchanged label costs no new layout. When it changes, the button's new width must reach
    // the row before adjustSize() fits the toolbar to it.
    if (m_switch->text() != label) {
        m_switch->setText(label);
        m_switch->updateGeometry();
        adjustSize();
    }
}

void SelectionToolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    // Half a pixel in, the one-pixel border lies wholly inside the widget: at a width of 100 the
    // line runs from 0.5 to 99.5 and its stroke covers 0 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(dark ? toColor(Theme::darkScale()[7]) : QColor(Qt::white));
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 20), 1));
    painter.drawRoundedRect(box, 8, 8);
}
