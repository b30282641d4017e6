#pragma once

// The repeat row's box: the rule in words (a click opens the repeat menu,
// with its presets and the custom form) and, for a weekly rule, the weekdays
// as chips that switch days on and off.

#include "phrase/RepeatRule.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class RepeatMenu;

class RepeatBox : public QWidget {
    Q_OBJECT

public:
    using OnChange = std::function<void(const std::optional<RepeatRule>&)>;

    /// The chips' weekday indices (0 = Sunday), Monday first.
    static constexpr std::array<int, 7> order { 1, 2, 3, 4, 5, 6, 0 };

    RepeatBox(const QDateTime& day, const std::optional<RepeatRule>& rule, bool disabled, OnChange onChange,
        QWidget* parent = nullptr);

    /// The sentence: its main text and the lighter second one.
    static std::pair<QString, QString> line(const std::optional<RepeatRule>& rule, const QDateTime& day);
    /// The rule after a click on the chip of weekday `index`.
    static RepeatRule toggled(const RepeatRule& rule, int index, const QDateTime& day);

    /// The repeat menu whose face is the sentence.
    RepeatMenu* menu() const { return m_menu; }
    /// Clicks the chip of weekday `index` (0 = Sunday).
    void clickChip(int index);
    bool isDisabled() const { return m_disabled; }

private:
    QDateTime m_day;
    std::optional<RepeatRule> m_rule;
    bool m_disabled;
    OnChange m_onChange;
    RepeatMenu* m_menu = nullptr;
};
