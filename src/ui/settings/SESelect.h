#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

class QMenu;
class SEBox;

/// A drop-down of the settings kit that picks exactly one id from the
/// desktop's pop-up menu: from a flat list, or from titled groups (which then
/// replace the flat list). The face shows the chosen label and a caret in the
/// kit's field box. Choosing the checked item calls nothing, so the choice is
/// never cleared; another item reports its id through changed(). It keeps no
/// copy: the caller passes the new id back with setSelected().
class SESelect : public QWidget {
    Q_OBJECT

public:
    struct Option {
        QString id;
        QString label;
        friend bool operator==(const Option&, const Option&) = default;
    };
    struct Group {
        QString title;
        QList<Option> options;
        friend bool operator==(const Group&, const Group&) = default;
    };

    SESelect(QList<Option> options, std::optional<QList<Group>> groups, std::optional<QString> selected,
        bool disabled = false, QWidget* parent = nullptr);

    /// The options a choice comes from: the groups' options in order when groups are given.
    static QList<Option> candidates(const QList<Option>& options, const std::optional<QList<Group>>& groups);
    /// The label of the first candidate with the selected id; empty without one.
    static QString faceText(const QList<Option>& options, const std::optional<QList<Group>>& groups,
        const std::optional<QString>& selected);

    std::optional<QString> selected() const { return m_selected; }
    void setSelected(const std::optional<QString>& selected);
    QString text() const;
    /// The width at which every label shows whole beside the caret, the box's
    /// padding included: the pop-up's natural size.
    int naturalWidth() const;
    /// The menu as it would open now (the caller owns it).
    QMenu* buildMenu();
    SEBox* box() const { return m_box; }

Q_SIGNALS:
    void changed(const QString& id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void chose(const QString& id);

    QList<Option> m_options;
    std::optional<QList<Group>> m_groups;
    std::optional<QString> m_selected;
    SEBox* m_box;
    QWidget* m_label;
    bool m_pressed = false;
};
