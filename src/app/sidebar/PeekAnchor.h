#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QVBoxLayout;
class QWidget;
#include "ui/controls/TolvaPopover.h"

/// What every peek of the application shares: how many are open, and which
/// one a host dismissed last and when (frame-clock seconds).
class PeekPopovers {
public:
    PeekPopovers() = delete;

    struct Dismissed {
        QString id;
        double at = 0;
    };

    static constexpr double reopenGuard = 0.4;

    static int open() { return s_open; }
    static void setOpen(int count) { s_open = std::max(0, count); }
    static const std::optional<Dismissed>& dismissed() { return s_dismissed; }
    /// Notes that the host of peek `id` dismissed it now.
    static void noteDismissed(const QString& id);
    /// Whether a click on the button of peek `id` follows its dismissal too closely to reopen it.
    static bool ignoresClick(const QString& id);
    /// Closes a peek's popover and keeps the count.
    static void close(TolvaPopover* popover);
    static void resetForTesting();

private:
    static inline int s_open = 0;
    static inline std::optional<Dismissed> s_dismissed;
};

/// Shows a host's content in a popover to the right of the host's control
/// while the host wants it shown, and asks the host to dismiss it on a left
/// or right press anywhere outside the popover. The host owns the shown
/// state; the anchor never changes it.
class PeekAnchor : public QObject {
    Q_OBJECT

public:
    explicit PeekAnchor(QWidget* control);
    ~PeekAnchor() override;

    /// Brings the popover in line with the host: `content` builds its content
    /// (given the model explicitly by the host) on every update while shown.
    void update(bool shown, std::function<void()> dismiss, std::function<QWidget*()> content);

    TolvaPopover* popover() const { return m_popover; }
    bool popoverShown() const;
    /// Whether outside presses are being watched.
    bool watching() const { return m_watching; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchClicks(bool on);
    void closeLater();

    QPointer<QWidget> m_control;
    QPointer<TolvaPopover> m_popover;
    QPointer<QWidget> m_holder;
    QPointer<QWidget> m_content;
    bool m_wanted = false;
    bool m_watching = false;
    std::function<void()> m_dismiss;
};
