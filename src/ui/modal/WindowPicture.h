#pragma once

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

/// A picture of the views of a window stacked below it, filling the window.
/// It paints nothing of its own while live, but copies what the window draws
/// beneath it as the window draws it, so the picture follows every repaint.
/// Covering (`setCovering`), it is opaque and paints the picture instead: Qt
/// then draws none of the views it covers, and a layer above it (a modal's
/// dim and card) repaints without them. What changes beneath while it covers
/// is not drawn: `invalidate` has the picture taken again (by rendering the
/// views below) before the next frame. Hidden, it rests: it follows nothing
/// but keeps its memory ready for the next cover. Takes no clicks and no focus.
class WindowPicture : public QWidget {
    Q_OBJECT

public:
    explicit WindowPicture(QWidget* window);

    void setCovering(bool covering);
    bool covering() const { return m_covering; }
    /// A colour laid over the picture while it covers (a modal's dim), so the
    /// layer above need not lay it over the whole window itself.
    void setVeil(const QColor& veil);
    QColor veil() const { return m_veil; }
    /// Something beneath changed: the picture is taken again before it is shown.
    void invalidate();
    /// Makes the picture's memory ready at the window's size ahead of the first
    /// cover: the first fill of fresh memory costs far more than a frame.
    void prepare();
    /// Whether the memory for a picture of the window at its size is there.
    bool ready() const;
    /// Whether the picture is believed to match what lies beneath.
    bool current() const { return m_current; }

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSize pixelSize() const;
    void takePicture();
    /// Copies `region` of what the painter's device now holds; false when it cannot.
    bool capture(QPainter& painter, const QRegion& region);

    /// Draws the picture under the veil; a veil held for a second frame is drawn from one veiled copy.
    void drawCovered(QPainter& painter, const QRect& area);
    /// Draws `area` of `image` (at the widget's scale) and lays `colour` over it.
    static void drawVeiled(QPainter& painter, const QImage& image, const QRect& area, const QColor& colour);

    QTimer m_prepareLater; // readies the memory again once a resize has ended
    QImage m_picture;
    QImage m_veiled; // the picture under `m_veiledWith`, while that veil holds (memory kept)
    QColor m_veiledWith;
    QColor m_veil = Qt::transparent;
    QColor m_lastVeil;
    bool m_covering = false;
    bool m_current = false;
};
