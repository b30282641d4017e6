/*
 * Runs the cycle of click, popover and pick for a select whose face a subclass draws. A click
 * opens a fresh option list; a pick only emits changed() with the toggled ids, and the choice
 * moves on when setSelected() is called, which updates the face and the open list.
 */
#include "ui/settings/SEPopoverSelect.h"

#include "ui/controls/TolvaPopover.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>

#include <utility>

SEPopoverSelect::SEPopoverSelect(QList<SEOption> options, QStringList selected, bool disabled,
    std::optional<SEOptionList::More> more, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_selected(std::move(selected))
    , m_disabled(disabled)
    , m_more(std::move(more))
{
}

QStringList SEPopoverSelect::toggled(const QStringList& selected, const QString& id)
{
    // With [a, b] selected, toggling c gives [a, b, c] and toggling a gives [b].
    if (!selected.contains(id))
        return selected + QStringList { id };
    QStringList rest = selected;
    rest.removeAll(id);
    return rest;
}

void SEPopoverSelect::setSelected(const QStringList& selected)
{
    m_selected = selected;
    // Comes after the assignment so that showSelected() can read the new choice through
    // selected().
    showSelected();
    if (m_list)
        m_list->setSelected(QSet<QString>(selected.begin(), selected.end()));
}

void SEPopoverSelect::open()
{
    if (m_disabled || isOpen())
        return;
    m_list = new SEOptionList(m_options, QSet<QString>(m_selected.begin(), m_selected.end()), nullptr, m_more);
    // m_selected is read at each pick, not when the list opens, so a second pick builds on the
    // first once setSelected() has stored it.
    connect(
        m_list, &SEOptionList::picked, this, [this](const QString& id) { Q_EMIT changed(toggled(m_selected, id)); });
    m_popover = new TolvaPopover(m_list, this, TolvaPopover::Edge::bottom);
    // Once the closed popover is deleted the QPointer turns null, and the next open() builds a new
    // one.
    connect(m_popover, &TolvaPopover::closed, m_popover, &QObject::deleteLater);
    m_popover->open();
}

void SEPopoverSelect::setDisabledState(bool disabled)
{
    m_disabled = disabled;
    if (disabled) {
        auto* fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.6);
        setGraphicsEffect(fade);
    } else {
        setGraphicsEffect(nullptr);
    }
}

bool SEPopoverSelect::isOpen() const
{
    return m_popover && m_popover->isOpen();
}

TolvaPopover* SEPopoverSelect::popover() const
{
    return m_popover;
}

void SEPopoverSelect::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SEPopoverSelect::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = std::exchange(m_pressed, false) && rect().contains(event->position().toPoint());
    if (!click || m_disabled)
        return;
    if (isOpen())
        m_popover->dismiss();
    else
        open();
}
