/*
 * Shows the selected option's label on a face and builds a new menu from the current options at
 * each opening. A chosen action goes to pick(), which emits changed() but leaves m_selected as it
 * is; the face follows once the caller answers through setSelected().
 */
#include "ui/fields/MenuField.h"

#include "ui/controls/TolvaDropdown.h"

#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QVBoxLayout>

MenuField::MenuField(QList<Option> options, std::optional<QList<Group>> groups, std::optional<QString> selected,
    bool disabled, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_groups(std::move(groups))
    , m_selected(std::move(selected))
    , m_disabled(false)
    , m_face(new TolvaDropdown(QString()))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_face);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_face, &QAbstractButton::clicked, this, &MenuField::open);
    // Goes through the setter so that the face and the opacity follow the flag too.
    setDisabled(disabled);
    refresh();
}

QList<MenuField::Option> MenuField::allOptions(const QList<Option>& options, const std::optional<QList<Group>>& groups)
{
    return SESelect::candidates(options, groups);
}

QString MenuField::faceText(
    const QList<Option>& options, const std::optional<QList<Group>>& groups, const std::optional<QString>& selected)
{
    return SESelect::faceText(options, groups, selected);
}

QString MenuField::faceText() const
{
    return faceText(m_options, m_groups, m_selected);
}

void MenuField::setSelected(const std::optional<QString>& selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    refresh();
}

void MenuField::setOptions(QList<Option> options, std::optional<QList<Group>> groups)
{
    m_options = std::move(options);
    m_groups = std::move(groups);
    refresh();
}

void MenuField::setDisabled(bool disabled)
{
    m_disabled = disabled;
    m_face->setEnabled(!disabled);
    if (disabled) {
        auto* half = new QGraphicsOpacityEffect(this);
        half->setOpacity(0.5);
        // The widget owns its effect and deletes the previous one here, so repeated calls do not
        // pile up; passing null removes it.
        setGraphicsEffect(half);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void MenuField::refresh()
{
    m_face->face()->setText(faceText());
}

QMenu* MenuField::buildMenu()
{
    auto* menu = new QMenu(this);
    // Once the closed menu is deleted, the guarded m_menu turns null and open() can build the next
    // one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const Option& option) {
        QAction* action = menu->addAction(option.label);
        action->setCheckable(true);
        // A click also toggles the action's own mark, but that mark goes with the menu; the next
        // menu takes its marks from m_selected again.
        action->setChecked(m_selected && *m_selected == option.id);
        action->setData(option.id);
        // The id is captured by copy, since setOptions() may replace the options while the menu is
        // up.
        connect(action, &QAction::triggered, this, [this, id = option.id] { pick(id); });
    };
    // Groups, even an empty list of them, take the place of the flat options.
    if (m_groups) {
        for (const Group& group : *m_groups) {
            menu->addSection(group.title);
            for (const Option& option : group.options)
                add(option);
        }
    } else {
        for (const Option& option : m_options)
            add(option);
    }
    return menu;
}

void MenuField::open()
{
    if (m_disabled || m_menu)
        return;
    m_menu = buildMenu();
    // Never exec(): the event loop goes on while the menu is up.
    m_menu->popup(m_face->mapToGlobal(QPoint(0, m_face->height())));
}

void MenuField::pick(const QString& id)
{
    if (m_selected && *m_selected == id)
        return;
    // With "a" selected, picking "b" emits changed("b") while m_selected stays "a" until the
    // caller sets it.
    Q_EMIT changed(id);
}
