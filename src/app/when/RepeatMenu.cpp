/*
 * Shows how an event repeats and reports the rule the user chooses. It paints its own box, label
 * and chevron, or holds a face widget that fills it and leaves the clicks to it. A left press or a
 * key builds a fresh menu, whose actions report a rule through m_onChange or open the custom form
 * in a popover. A choice does not touch m_rule: the label changes only when the owner calls
 * setRule(). The label, the presets and the custom form's starting rule are worked out from m_day.
 */
#include "app/when/RepeatMenu.h"

#include "ui/controls/ControlAccessibility.h"

#include "app/when/CustomRepeat.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int sideMargin = 10;
constexpr int topMargin = 6;
constexpr int chevronWidth = 10;
constexpr int leastHeight = 28;

} // namespace

RepeatMenu::RepeatMenu(
    const QDateTime& day, std::optional<RepeatRule> rule, Change onChange, QWidget* face, QWidget* parent)
    : QWidget(parent)
    , m_day(day)
    , m_rule(std::move(rule))
    , m_onChange(std::move(onChange))
    , m_face(face)
{
    // A click on its face opens the repeat choices.
    controlaccessibility::setRole(this, QAccessible::ButtonMenu);
    setAccessibleName(QCoreApplication::translate("RepeatMenu", "Repeat"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Has to agree with hasHeightForWidth(): the painted label wraps and so needs a height for
    // each width, while a face decides for itself.
    policy.setHeightForWidth(!face || face->hasHeightForWidth());
    setSizePolicy(policy);
    if (face) {
        // The button now owns the face. Changing the parent also hides a widget, which is why
        // show() follows.
        face->setParent(this);
        // The face takes the clicks of its whole rectangle for the menu.
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        face->show();
    }
}

RepeatMenu::~RepeatMenu()
{
    // The QPointer is null when a closed popover has already been deleted, so only a living one is
    // scheduled here.
    if (m_popover)
        m_popover->deleteLater();
}

void RepeatMenu::setDay(const QDateTime& day)
{
    m_day = day;
    // The new words may wrap into another number of lines, so the layout has to ask for the height
    // again.
    updateGeometry();
    update();
}

void RepeatMenu::setRule(std::optional<RepeatRule> rule)
{
    m_rule = std::move(rule);
    updateGeometry();
    update();
}

void RepeatMenu::setDisabled(bool disabled)
{
    // Kept apart from isEnabled(), which is also false under a disabled parent. Dimming the label
    // and refusing the menu go by this flag.
    m_disabled = disabled;
    setEnabled(!disabled);
    update();
}

QString RepeatMenu::label(const std::optional<RepeatRule>& rule, const QDateTime& day)
{
    return rule ? rule->label(day, true) : u"Does not repeat"_s;
}

QMenu* RepeatMenu::buildMenu()
{
    // A menu deletes itself on closing, which clears the QPointer. One found here was built but
    // never shown, or has not gone yet.
    if (m_menu)
        m_menu->deleteLater();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto report = [this](const std::optional<RepeatRule>& rule) {
        if (m_onChange) {
            // The owner may destroy this button, and m_onChange with it, from inside the callback;
            // the local copy keeps the running function alive.
            const Change onChange = m_onChange;
            onChange(rule);
        }
    };
    menu->addAction(u"Does not repeat"_s, this, [report] { report(std::nullopt); });
    menu->addSeparator();
    for (const auto& [title, rule] : RepeatRule::presets(m_day)) {
        // Each action needs a rule of its own, as it fires long after the loop's bindings have
        // ended.
        const RepeatRule chosen = rule;
        menu->addAction(title, this, [report, chosen] { report(chosen); });
    }
    menu->addSeparator();
    menu->addAction(u"Custom…"_s, this, [this] { openCustom(); });
    m_menu = menu;
    return menu;
}

void RepeatMenu::openMenu()
{
    if (m_disabled)
        return;
    QMenu* menu = buildMenu();
    menu->popup(mapToGlobal(QPoint(0, height())));
}

CustomRepeat* RepeatMenu::customForm() const
{
    return m_popover ? m_popover->findChild<CustomRepeat*>() : nullptr;
}

void RepeatMenu::openCustom()
{
    // Dismissed before the new popover is recorded, because the closed handler of the old one sets
    // m_custom to false.
    if (m_popover) {
        m_popover->dismiss();
        m_popover->deleteLater();
    }
    // An event without a rule opens the form on a weekly rule for its day.
    const RepeatRule start = m_rule.value_or(RepeatRule::weekly(m_day));
    // The form's callback is held by the form, not by this button, so it checks that the button
    // still lives before touching it.
    QPointer<RepeatMenu> self(this);
    auto* form = new CustomRepeat(m_day, start, [self](const RepeatRule& rule) {
        if (!self)
            return;
        // Closed first, then reported.
        self->m_custom = false;
        if (self->m_popover)
            self->m_popover->dismiss();
        if (self->m_onChange) {
            const Change onChange = self->m_onChange;
            onChange(rule);
        }
    });
    auto* popover = new TolvaPopover(
        form, this, layoutDirection() == Qt::RightToLeft ? TolvaPopover::Edge::right : TolvaPopover::Edge::left);
    // Captures its own popover instead of reading m_popover, which may point to a newer one by the
    // time this runs.
    connect(popover, &TolvaPopover::closed, this, [this, popover] {
        // Closed any other way: nothing is reported.
        m_custom = false;
        popover->deleteLater();
    });
    m_popover = popover;
    m_custom = true;
    popover->open();
}

// The height is left at 0: heightForWidth() needs only the width, and paintEvent() stretches the
// rectangle itself. At a width of 200 the label gets 200 - 20 - 10 - 8 = 162.
QRect RepeatMenu::labelRect(int width) const
{
    return QRect(sideMargin, topMargin, std::max(0, width - 2 * sideMargin - chevronWidth - 8), 0);
}

int RepeatMenu::heightForWidth(int width) const
{
    if (m_face) {
        const int wanted = m_face->hasHeightForWidth() ? m_face->heightForWidth(width) : m_face->sizeHint().height();
        return std::max(wanted, m_face->minimumHeight());
    }
    const QFontMetrics metrics(TolvaFont::field());
    // The height of 10000 leaves the width as the only limit on wrapping, and a width of at least
    // 1 keeps the rectangle from being empty on a very narrow button.
    const QRect text = metrics.boundingRect(QRect(0, 0, std::max(1, labelRect(width).width()), 10000),
        Qt::AlignLeft | Qt::TextWordWrap, label(m_rule, m_day));
    // A text 15 high gives 15 + 12 = 27 and is raised to 28; one 34 high gives 46.
    return std::max(leastHeight, text.height() + 2 * topMargin);
}

QSize RepeatMenu::sizeHint() const
{
    if (m_face)
        return m_face->sizeHint().expandedTo(m_face->minimumSize());
    // Before the first resize, width() is merely Qt's default for a new widget, so 200 is used
    // until a real width exists.
    const int width = this->width() > 0 && testAttribute(Qt::WA_Resized) ? this->width() : 200;
    return { width, heightForWidth(width) };
}

QSize RepeatMenu::minimumSizeHint() const
{
    // The width is 20 + 10 + 8 = 38, the point at which the label has no room left.
    return { 2 * sideMargin + chevronWidth + 8, leastHeight };
}

void RepeatMenu::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_face)
        m_face->setGeometry(rect());
}

void RepeatMenu::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void RepeatMenu::paintEvent(QPaintEvent*)
{
    if (m_face)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.field());
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    QColor ink = palette.fieldText();
    if (m_disabled)
        ink.setAlphaF(ink.alphaF() * 0.45f);
    painter.setPen(ink);
    painter.setFont(TolvaFont::field());
    const QRect text = labelRect(width()).adjusted(0, 0, 0, height() - 2 * topMargin);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, label(m_rule, m_day));
    // The chevron at the trailing end.
    const QPointF centre(width() - sideMargin - chevronWidth / 2.0, height() / 2.0);
    painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(
        QList<QPointF> { centre + QPointF(-3.5, -1.75), centre + QPointF(0, 1.75), centre + QPointF(3.5, -1.75) });
}

void RepeatMenu::mousePressEvent(QMouseEvent* event)
{
    // Accepted for other buttons too, so that a right press on the control does not travel on to
    // its parent.
    event->accept();
    if (event->button() == Qt::LeftButton)
        openMenu();
}

void RepeatMenu::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Down) {
        event->accept();
        openMenu();
        return;
    }
    QWidget::keyPressEvent(event);
}
