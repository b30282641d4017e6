#pragma once

#include "base/Defaults.h"
#include "model/core/ModelTask.h"
#include "records/Length.h"

#include <QByteArray>
#include <QHash>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

/// The booking page and slot length chosen on the range panel for its slot
/// actions. Stored as JSON with exactly the keys "structureId", "pageId" and
/// "length".
struct RangeSlotsPick {
    QString structureId;
    /// The page's `stableId`.
    QString pageId;
    Length length;

    QByteArray toJson() const;
    /// None for anything but an object with the three keys of the right types.
    static std::optional<RangeSlotsPick> fromJson(const QByteArray& data);

    friend bool operator==(const RangeSlotsPick&, const RangeSlotsPick&) = default;
};

/// The range panel's own state, owned by the model: the lit row, the chosen
/// slots page (kept in the profile's settings per account), the text typed over the range
/// and the keys held for the editor's title, what is known of free resources
/// per picked range, and the measured frames of the panel's parts.
///
/// `lit`, `slotsPick`, `typed`, `held` and the free resources are tracked:
/// every real change calls `onChanged` (the model marks its `RangePanel`
/// field). `frames` and `newEventLit` are plain and notify nobody.
class RangePanelState {
public:
    /// The settings key of the saved pick while signed out (and before
    /// accounts); an account's is `SavedState::Setting::RangeSlotsPick`.
    static inline const QString pickKey = QStringLiteral("rangeSlotsPick");

    explicit RangePanelState(Defaults defaults);

    std::function<void()> onChanged;
    /// Drops the keys the inspector panel holds back; installed by the panel host.
    std::function<void()> onClearTyping;

    std::optional<QString> lit() const { return m_lit; }
    void setLit(const std::optional<QString>& lit);

    std::optional<RangeSlotsPick> slotsPick() const { return m_slotsPick; }
    /// Every assignment writes the settings key again (removed for none).
    void setSlotsPick(const std::optional<RangeSlotsPick>& pick);
    /// Reads the pick kept under `key` (the current account's), where it is
    /// kept from now on; the value read is not written back.
    void readSlotsPick(const QString& key);

    QString typed() const { return m_typed; }
    void setTyped(const QString& typed);
    QString held() const { return m_held; }
    void setHeld(const QString& held);
    /// Empties the held keys here and in the panel host.
    void clearTyping();

    /// Whether the "New Event" row was lit when typing over the range began.
    bool newEventLit = false;
    /// The last measured rectangles of the panel's parts ("card", "label",
    /// "box", "editor", "title", "titleText"), in the panel's coordinates.
    QHash<QString, QRectF> frames;

    /// For a picked range's key: the resources known to be free over all of it.
    std::optional<QSet<QString>> freeResources(const QString& rangeKey) const;
    /// The resources whose answer for the range is known (free or not).
    QSet<QString> decidedResources(const QString& rangeKey) const;
    /// Records answers for a range: `decided` were answered, `free` of them are free.
    void addFreeResources(const QString& rangeKey, const QSet<QString>& decided, const QSet<QString>& free);
    /// Forgets every answer (the panel closed, the connection or the
    /// resources' bookings changed); searches still running stop asking and
    /// write nothing.
    void dropFreeResources();
    /// The searches begun since the last drop: a drop cancels it, so a search
    /// writes only while it is not cancelled.
    const ModelTask& freeRound() const { return m_freeRound; }

    /// Back to the start of a launch, keeping the saved pick.
    void reset();

private:
    void changed();

    Defaults m_defaults;
    QString m_pickKey = pickKey;
    std::optional<QString> m_lit;
    std::optional<RangeSlotsPick> m_slotsPick;
    QString m_typed;
    QString m_held;
    QHash<QString, QSet<QString>> m_free;
    QHash<QString, QSet<QString>> m_decided;
    ModelTask m_freeRound;
};
