#pragma once

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class TolvaDropdown;
class QGraphicsOpacityEffect;

/// The dropdown of a fixed list of (id, label) options: the design system's
/// dropdown face showing the selected option's label, opening a menu of the
/// options with a check mark on the selected one. Picking another option
/// reports its id through `chosen`; picking the selected one reports nothing.
/// The dropdown never changes `selected` itself: the owner passes the new
/// value back. Disabled, it does not open and is drawn at 0.6 opacity.
class TolvaOptionsDropdown : public QWidget {
    Q_OBJECT

public:
    struct Option {
        QString id;
        QString label;
        friend bool operator==(const Option&, const Option&) = default;
    };

    static constexpr double disabledOpacity = 0.6;

    TolvaOptionsDropdown(
        QList<Option> options, std::optional<QString> selected, bool disabled = false, QWidget* parent = nullptr);

    const QList<Option>& options() const { return m_options; }
    void setOptions(const QList<Option>& options);
    const std::optional<QString>& selected() const { return m_selected; }
    void setSelected(const std::optional<QString>& selected);
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    /// The face's text: the label of the first option with the selected id, or empty.
    QString faceText() const;
    TolvaDropdown* button() const { return m_button; }

    /// Opens the menu below the face (what a click does); nothing while disabled.
    void openMenu();
    /// The menu while it is open.
    QMenu* menu() const { return m_menu; }

    QSize sizeHint() const override;

Q_SIGNALS:
    /// The user picked an option other than the selected one.
    void chosen(const QString& id);

private:
    void refresh();

    QList<Option> m_options;
    std::optional<QString> m_selected;
    bool m_disabled = false;
    TolvaDropdown* m_button;
    QGraphicsOpacityEffect* m_fade;
    QPointer<QMenu> m_menu;
};
