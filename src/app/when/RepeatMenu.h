#pragma once

#include "phrase/RepeatRule.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "ui/controls/TolvaPopover.h"
#include <QMenu>
class CustomRepeat;

/// The control that says how an event repeats: a button whose face shows the
/// rule in words, and whose menu offers "Does not repeat", the presets of the
/// event's day and "Custom…" (the custom form beside the button). It holds no
/// rule: every choice goes to `onChange`, equal to the current rule or not.
class RepeatMenu : public QWidget {
    Q_OBJECT

public:
    using Change = std::function<void(const std::optional<RepeatRule>& rule)>;

    RepeatMenu(const QDateTime& day, std::optional<RepeatRule> rule, Change onChange, QWidget* face = nullptr,
        QWidget* parent = nullptr);
    ~RepeatMenu() override;

    void setDay(const QDateTime& day);
    void setRule(std::optional<RepeatRule> rule);
    void setDisabled(bool disabled);
    bool isDisabledMenu() const { return m_disabled; }

    /// The default face's words for the rule on `day`.
    static QString label(const std::optional<RepeatRule>& rule, const QDateTime& day);

    /// The menu, built anew for each opening.
    QMenu* buildMenu();
    /// Opens the menu below the button (never blocking).
    void openMenu();
    QMenu* menu() const { return m_menu; }
    /// Opens the custom form beside the button.
    void openCustom();
    bool customShown() const { return m_custom; }
    CustomRepeat* customForm() const;
    TolvaPopover* customPopover() const { return m_popover; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return !m_face || m_face->hasHeightForWidth(); }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect labelRect(int width) const;

    QDateTime m_day;
    std::optional<RepeatRule> m_rule;
    Change m_onChange;
    QPointer<QWidget> m_face;
    bool m_disabled = false;
    bool m_custom = false;
    QPointer<QMenu> m_menu;
    QPointer<TolvaPopover> m_popover;
};
