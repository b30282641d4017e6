#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

/// A layer subtree as plain data, in painting order, for tests.
struct LayerDump {
    QString name;
    QRectF frame;
    double z = 0;
    double opacity = 1;
    QColor fillColor;
    QColor borderColor;
    bool hidden = false;
    bool masked = false;
    bool patterned = false;
    QString text;
    std::vector<LayerDump> sublayers;

    /// The first entry of that name in this subtree, else null.
    const LayerDump* find(const QString& name) const
    {
        if (this->name == name)
            return this;
        for (const LayerDump& sub : sublayers) {
            if (const LayerDump* hit = sub.find(name))
                return hit;
        }
        return nullptr;
    }
};
