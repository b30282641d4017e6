#pragma once

#include <QByteArray>
#include <QIcon>

/// The program's icon, drawn from its own SVG picture (filled paths only).
class AppIcon {
public:
    AppIcon() = delete;

    /// The icon at the usual sizes; a null icon when the picture is missing
    /// or draws nothing.
    static QIcon icon();
    /// Draws the filled paths of an SVG picture at `size` pixels square.
    static QImage render(const QByteArray& svg, int size);
};
