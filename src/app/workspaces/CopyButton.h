#pragma once

#include "ui/controls/TolvaIconButton.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

class ClockTimer;

namespace workspaces {

/// The icon button that puts a text on the clipboard ("Copy") and answers
/// with a check mark for 1.2 s. Each press runs its own reset: a second
/// press within the 1.2 s does not hold the check mark longer than the
/// first press's reset.
class CopyButton : public TolvaIconButton {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds shownFor { 1200 };

    explicit CopyButton(const QString& text, QWidget* parent = nullptr);
    ~CopyButton() override;

    QString text() const { return m_text; }
    /// What the next press copies.
    void setText(const QString& text);
    /// Whether the check mark shows.
    bool copied() const { return m_copied; }
    /// What a press does: copy, show the check mark, schedule its reset.
    void copy();

private:
    void setCopied(bool copied);

    QString m_text;
    bool m_copied = false;
    std::vector<std::unique_ptr<ClockTimer>> m_resets;
    /// How many of `m_resets`, from the front, have run.
    std::ptrdiff_t m_ran = 0;
};

} // namespace workspaces
