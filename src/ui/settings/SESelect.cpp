/*
 * Paints the face of a drop-down and opens a menu built afresh from the options on each click. A
 * choice runs from the menu action through chose() to changed(); the stored selection and the
 * painted label move only when setSelected() is called. Face text and natural width read the same
 * candidate list, so groups, when given, hide the flat list in both.
 */
#include "ui/settings/SESelect.h"

#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/settings/SEBox.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The caret's size, and the room between the label and the caret.
constexpr double caret = 9;
constexpr double caretGap = 6;

// The chosen label and the caret, in the box's font.
class SelectFace : public QWidget {
public:
    QString text;

    // The width stays at 60 however long the label is, so a long label is cut rather than widening
    // the form; naturalWidth() gives the full size.
    QSize sizeHint() const override { return { 60, fontMetrics().height() }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = ColorScheme::isDark(this);
        QColor ink = toColor(dark ? Theme::inkDark() : Theme::ink());
        if (!isEnabled())
            ink.setAlphaF(0.4f);
        // At a width of 100 the label gets 100 - 9 - 6 = 85. Below 15 this turns negative, which
        // is why both uses clamp it to 0.
        const double textRight = width() - caret - caretGap;
        painter.setPen(ink);
        painter.drawText(QRectF(0, 0, std::max(0.0, textRight), height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            fontMetrics().elidedText(text, Qt::ElideRight, int(std::max(0.0, textRight))));
        // Half of the label's own alpha, so the caret fades along with a disabled label: 0.4 * 0.5
        // = 0.2.
        QColor secondary = ink;
        secondary.setAlphaF(ink.alphaF() * 0.5f);
        IconView::paint(
            painter, Icon::caretDownBold(), QRectF(width() - caret, (height() - caret) / 2.0, caret, caret), secondary);
    }
};

} // namespace

SESelect::SESelect(QList<Option> options, std::optional<QList<Group>> groups, std::optional<QString> selected,
    bool disabled, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_groups(std::move(groups))
    , m_selected(std::move(selected))
    , m_label(new SelectFace)
{
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_box = new SEBox(m_label);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setEnabled(!disabled);
    // The cast holds because the initialiser list makes m_label a SelectFace; whoever replaces
    // that widget must change the casts too.
    static_cast<SelectFace*>(m_label)->text = text();
}

QList<SESelect::Option> SESelect::candidates(const QList<Option>& options, const std::optional<QList<Group>>& groups)
{
    if (!groups)
        return options;
    QList<Option> all;
    for (const Group& group : *groups)
        all += group.options;
    return all;
}

QString SESelect::faceText(
    const QList<Option>& options, const std::optional<QList<Group>>& groups, const std::optional<QString>& selected)
{
    if (!selected)
        return {};
    for (const Option& option : candidates(options, groups))
        if (option.id == *selected)
            return option.label;
    return {};
}

int SESelect::naturalWidth() const
{
    const QFontMetricsF metrics(SEBox::font());
    double widest = 0;
    for (const Option& option : candidates(m_options, m_groups))
        widest = std::max(widest, metrics.horizontalAdvance(option.label));
    // Rounded up, since losing a fraction of a point would be enough to cut the widest label.
    return int(std::ceil(widest + caretGap + caret + 2 * SEBox::padding));
}

QString SESelect::text() const
{
    return faceText(m_options, m_groups, m_selected);
}

// Emits nothing, so a handler of changed() can call it without starting a loop. An id that no
// candidate has leaves the face blank.
void SESelect::setSelected(const std::optional<QString>& selected)
{
    m_selected = selected;
    static_cast<SelectFace*>(m_label)->text = text();
    m_label->update();
}

QMenu* SESelect::buildMenu()
{
    auto* menu = new QMenu(this);
    const auto addItems = [&](const QList<Option>& options) {
        for (const Option& option : options) {
            QAction* action = menu->addAction(option.label);
            action->setCheckable(true);
            // An unset selection equals no id, not even an empty one, so then no item is checked.
            action->setChecked(m_selected == option.id);
            // The id is captured by copy because the action fires long after the loop's reference
            // is gone.
            connect(action, &QAction::triggered, this, [this, id = option.id] { chose(id); });
        }
    };
    if (m_groups) {
        for (const Group& group : *m_groups) {
            menu->addSection(group.title);
            addItems(group.options);
        }
    } else {
        addItems(m_options);
    }
    return menu;
}

void SESelect::chose(const QString& id)
{
    // The checked item would only take the mark away: the choice stays.
    if (m_selected == id)
        return;
    Q_EMIT changed(id);
}

void SESelect::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SESelect::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is forgotten on every release, so it cannot count twice; letting go outside the
    // widget cancels the click.
    const bool click = std::exchange(m_pressed, false) && rect().contains(event->position().toPoint());
    if (!click || !isEnabled())
        return;
    QMenu* menu = buildMenu();
    // The menu is a child of this widget, so without this each click would leave one more behind.
    // popup() returns at once, which rules out deleting it here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(QPoint(0, height())));
}
