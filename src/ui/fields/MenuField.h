#pragma once

#include "ui/settings/SESelect.h"

#include <QPointer>
#include <QWidget>

#include <optional>

#include <QMenu>
class TolvaDropdown;

/// Picks one option out of a list, flat or in titled groups, through a
/// pull-down menu under a drop-down face. It keeps no choice of its own: the
/// caller passes `selected` in and gets each new choice through changed();
/// choosing the option already checked does nothing. A selection that
/// matches no option shows an empty face and checks nothing.
class MenuField : public QWidget {
    Q_OBJECT

public:
    // The options and groups of the settings select: the same lists fill either.
    using Option = SESelect::Option;
    using Group = SESelect::Group;

    MenuField(QList<Option> options, std::optional<QList<Group>> groups, std::optional<QString> selected,
        bool disabled = false, QWidget* parent = nullptr);

    /// Every option, group by group when there are groups.
    static QList<Option> allOptions(const QList<Option>& options, const std::optional<QList<Group>>& groups);
    /// The face: the label of the first option with the selected id, else empty.
    static QString faceText(const QList<Option>& options, const std::optional<QList<Group>>& groups,
        const std::optional<QString>& selected);

    void setSelected(const std::optional<QString>& selected);
    void setOptions(QList<Option> options, std::optional<QList<Group>> groups);
    std::optional<QString> selected() const { return m_selected; }
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    QString faceText() const;
    TolvaDropdown* face() const { return m_face; }

    /// Opens the menu under the face (not when disabled); it deletes itself once closed.
    void open();
    /// The open menu, if any.
    QMenu* menu() const { return m_menu; }
    /// A menu item was chosen.
    void pick(const QString& id);

Q_SIGNALS:
    void changed(const QString& id);

private:
    QMenu* buildMenu();
    void refresh();

    QList<Option> m_options;
    std::optional<QList<Group>> m_groups;
    std::optional<QString> m_selected;
    bool m_disabled;
    TolvaDropdown* m_face;
    QPointer<QMenu> m_menu;
};
