#pragma once

#include "ui/style/Animation.h"

#include <functional>
#include <memory>
#include <optional>

/// A scope of layer changes that share how they animate. Transactions nest:
/// what an inner one leaves unset (disabled actions, duration, curve) comes
/// from the enclosing one, and the outermost animates for 0.25 s. Outside any
/// transaction a change applies at once. The completion runs once, when the
/// transaction has ended and every animation started inside it (nested ones
/// included) has finished or been removed. Main thread only.
class Transaction {
public:
    static constexpr double defaultDuration = 0.25;

    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void setDisableActions(bool disable) { m_disableActions = disable; }
    void setDuration(double seconds) { m_duration = seconds; }
    /// The curve of the changes made inside; it brings its own duration.
    void setAnimation(const Animation& curve) { m_curve = curve; }
    void setCompletion(std::function<void()> completion);

    /// Ends the transaction before the end of its scope (later calls do nothing).
    void commit();

    /// Whether any transaction is open.
    static bool isOpen();
    static bool actionsDisabled();
    /// The curve an implicit animation takes now: the innermost set curve, else an
    /// ease in and out over the innermost set duration; nullopt outside transactions.
    static std::optional<Animation> currentCurve();

    /// What a running animation holds while it runs; the last holder to let go
    /// of a transaction's group runs its completion.
    struct Group;
    static std::shared_ptr<Group> currentGroup();

private:
    std::optional<bool> m_disableActions;
    std::optional<double> m_duration;
    std::optional<Animation> m_curve;
    std::shared_ptr<Group> m_group;
    bool m_open = true;
};
