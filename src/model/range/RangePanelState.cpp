/*
 * Holds the panel's values and reports a change only when a new value differs from the one held,
 * through changed(), which calls onChanged if one is installed. The slots pick also lives in the
 * settings as compact JSON: readSlotsPick selects the key and loads from it, and setSlotsPick
 * writes to the key selected last. Answers about free resources sit in two hashes under the same
 * range keys, filled together by addFreeResources. dropFreeResources and reset empty both and
 * cancel the round that searches check before writing.
 */
#include "model/range/RangePanelState.h"

#include "base/Json.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

using namespace Qt::StringLiterals;

QByteArray RangeSlotsPick::toJson() const
{
    const QJsonObject object { { u"structureId"_s, structureId }, { u"pageId"_s, pageId },
        { u"length"_s, length.json() } };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<RangeSlotsPick> RangeSlotsPick::fromJson(const QByteArray& data)
{
    try {
        const json::Document document(data);
        const json::Object object(document.root());
        RangeSlotsPick pick;
        pick.structureId = object.required<QString>("structureId"_L1);
        pick.pageId = object.required<QString>("pageId"_L1);
        pick.length = object.required<Length>("length"_L1);
        return pick;
    } catch (const std::exception&) {
        // A pick saved by another version, or damaged, is no pick.
        return std::nullopt;
    }
}

RangePanelState::RangePanelState(Defaults defaults)
    : m_defaults(std::move(defaults))
{
    // The saved pick is read once per account; that first value is not written back.
    const QVariant saved = m_defaults.value(pickKey);
    if (saved.isValid())
        m_slotsPick = RangeSlotsPick::fromJson(saved.toByteArray());
}

void RangePanelState::readSlotsPick(const QString& key)
{
    // Switched before the comparison, so later picks go to this key even when the value read is
    // the same.
    m_pickKey = key;
    const QVariant saved = m_defaults.value(key);
    const std::optional<RangeSlotsPick> pick
        = saved.isValid() ? RangeSlotsPick::fromJson(saved.toByteArray()) : std::nullopt;
    if (m_slotsPick == pick)
        return;
    m_slotsPick = pick;
    changed();
}

void RangePanelState::changed()
{
    if (onChanged)
        onChanged();
}

void RangePanelState::setLit(const std::optional<QString>& lit)
{
    if (m_lit == lit)
        return;
    m_lit = lit;
    changed();
}

void RangePanelState::setSlotsPick(const std::optional<RangeSlotsPick>& pick)
{
    // Written before the comparison, because the stored bytes can differ from the value held: a
    // damaged entry reads as none, and setting none still removes it.
    if (pick)
        m_defaults.set(m_pickKey, pick->toJson());
    else
        m_defaults.remove(m_pickKey);
    if (m_slotsPick == pick)
        return;
    m_slotsPick = pick;
    changed();
}

void RangePanelState::setTyped(const QString& typed)
{
    if (m_typed == typed)
        return;
    m_typed = typed;
    changed();
}

void RangePanelState::setHeld(const QString& held)
{
    if (m_held == held)
        return;
    m_held = held;
    changed();
}

void RangePanelState::clearTyping()
{
    if (onClearTyping)
        onClearTyping();
    setHeld({});
}

std::optional<QSet<QString>> RangePanelState::freeResources(const QString& rangeKey) const
{
    const auto found = m_free.constFind(rangeKey);
    // None means nothing is known yet; an empty set means resources were asked about and none was
    // free.
    if (found == m_free.constEnd())
        return std::nullopt;
    return *found;
}

QSet<QString> RangePanelState::decidedResources(const QString& rangeKey) const
{
    return m_decided.value(rangeKey);
}

void RangePanelState::addFreeResources(const QString& rangeKey, const QSet<QString>& decided, const QSet<QString>& free)
{
    // The first answer for a range is a change even if no resource is free, since freeResources
    // goes from none to an empty set.
    const bool had = m_free.contains(rangeKey);
    QSet<QString>& known = m_decided[rangeKey];
    QSet<QString>& kept = m_free[rangeKey];
    const QSet<QString> before = kept;
    known |= decided;
    // An answer replaces what an earlier one said of the same resource.
    kept -= decided;
    // With A and B kept, decided B and C, and free C, B is taken out and C added, leaving A and C.
    kept |= free;
    if (!had || kept != before)
        changed();
}

void RangePanelState::dropFreeResources()
{
    // Done before the early return, so a search that has no answers yet is stopped too. Later
    // searches get the fresh round.
    std::exchange(m_freeRound, ModelTask()).cancel();
    if (m_free.isEmpty() && m_decided.isEmpty())
        return;
    m_free.clear();
    m_decided.clear();
    changed();
}

void RangePanelState::reset()
{
    // Testing the free answers is enough here, as addFreeResources creates both entries for a
    // range together.
    const bool any = m_lit || !m_typed.isEmpty() || !m_held.isEmpty() || !m_free.isEmpty();
    m_lit.reset();
    m_typed.clear();
    m_held.clear();
    newEventLit = false;
    frames.clear();
    std::exchange(m_freeRound, ModelTask()).cancel();
    m_free.clear();
    m_decided.clear();
    if (any)
        changed();
}
