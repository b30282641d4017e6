#pragma once

#include "ui/style/Animator.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

/// The soft glow around the floating range card: a tint whose edges fall off
/// over a wide blur, drawn in the calendar window under the inspector's
/// panel. It never takes the pointer. One for the application.
///
/// Every show and every effective hide raise `generation`; a fading hide
/// removes the glow at its end only while the generation is unchanged, so a
/// show during the fade keeps it.
class RangeHalo : public QObject {
    Q_OBJECT

public:
    static RangeHalo& shared();

    static constexpr double blur = 28.9;
    static constexpr double spread = 12;
    static constexpr double margin = 3 * blur;

    /// Shows the glow around the card (window coordinates, y down) in
    /// `parent`, stacked just under `below` when given.
    void show(const QRectF& card, QWidget* parent, QWidget* below = nullptr);
    /// Fades the glow out (true) or back in; a faded glow stays invisible when shown.
    void fade(bool out);
    /// Hides the glow, fading over `seconds` (at once with reduced motion or 0).
    void hide(double seconds = 0);
    /// Forgets a fade-out without showing anything (the panel it followed is gone).
    void clearFaded() { m_faded = false; }

    /// While shown: the glow's shape (the box grown by `spread`), window coordinates.
    std::optional<QRectF> area() const { return m_area; }
    bool faded() const { return m_faded; }
    quint64 generation() const { return m_generation; }
    /// The mask the glow paints through, made again only for a new size (a
    /// move alone keeps it); null before the first show.
    QImage maskImage() const;
    /// The glow's widget, or none before the first show.
    QWidget* view() const;
    /// Whether the glow is in a window now.
    bool onScreen() const;

    /// The mask for a glow of `size` around `box`: opaque over the box grown
    /// by `spread`, falling off over `blur`.
    static QImage mask(const QSize& size, const QRectF& box);

private:
    class HaloView;
    void setOpacity(double to, double seconds, std::function<void()> done = {});

    QPointer<HaloView> m_view;
    QSize m_maskSize;
    std::optional<QRectF> m_area;
    bool m_faded = false;
    quint64 m_generation = 0;
    Animator m_fade;
};
