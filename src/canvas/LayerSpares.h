#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>

/// How the stripe, outline and container passes reuse the layers of elements
/// that went away for new elements of the same group (structure and day), so a
/// re-keyed element moves instead of being replaced.
class LayerSpares {
public:
    LayerSpares() = delete;

    /// Group text to the spare element keys in it, in the pool's order.
    using Groups = std::map<QString, QList<QString>>;
    /// An element's last span, in minutes.
    using Span = std::pair<double, double>;

    /// Every pooled key (in the pool's insertion order) that is not wanted and has a group, under its group.
    static Groups spares(
        const QList<QString>& pooled, const QHash<QString, QString>& groups, const QSet<QString>& wanted);
    /// Takes from `group` the key whose last span overlaps (from, to) most (the first of equals),
    /// when that overlap is positive or `anyway`; none otherwise or for a missing or empty group.
    static std::optional<QString> takeSpare(
        Groups& spares, const QString& group, double from, double to, const QHash<QString, Span>& spans, bool anyway);
};

/// Layers by element key that remember the order their keys were added, so the
/// spare taken among equal candidates is always the same one.
template <typename T> struct LayerPool {
    QHash<QString, std::shared_ptr<T>> layers;
    QList<QString> order;

    std::shared_ptr<T> value(const QString& key) const { return layers.value(key); }
    bool contains(const QString& key) const { return layers.contains(key); }
    qsizetype size() const { return layers.size(); }
    /// Stores `layer` under `key`; a new key goes last.
    void insert(const QString& key, std::shared_ptr<T> layer)
    {
        if (!layers.contains(key))
            order.append(key);
        layers.insert(key, std::move(layer));
    }
    /// Removes the key and gives its layer back (null when there was none).
    std::shared_ptr<T> take(const QString& key)
    {
        order.removeOne(key);
        return layers.take(key);
    }
};
