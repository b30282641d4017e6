#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QWidget>

/// The round corners of the calendar panel, as caps painted over the pane in
/// the window's ground, with the panel's edge line. It covers the whole panel
/// and never takes the pointer.
///
/// A width slide repaints the caps every frame, and an antialiased stroke of
/// the panel's whole outline is costly there, so the picture is cut into
/// parts that do not change with the width: the leading and trailing strips
/// (corners and side lines) are drawn once per height and look into images,
/// and the straight top and bottom lines between them are plain row fills.
class PanelCaps : public QWidget {
public:
    explicit PanelCaps(QWidget* parent = nullptr);

    /// The bottom trailing corner's radius and the scheme.
    void set(double bottomTrailing, bool dark);

    /// The leading strip the paints draw from, drawn again on the first paint
    /// after a change of height, density, radius or scheme (null before).
    const QImage& leadingStrip() const { return m_strips.leading; }

    /// The caps painted straight from their outline into `painter`, over a
    /// panel of `size` (what the strips are cut from).
    static void paintWhole(QPainter& painter, const QSizeF& size, double bottomTrailing, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Strips {
        QImage leading;
        QImage trailing;
        /// The rows of the middle column that are not clear, and their colours.
        QList<QPair<int, QColor>> rows;
        int width = 0;
        int height = 0;
        double ratio = 0;
        double bottomTrailing = -1;
        bool dark = false;
        QColor ground;
        QColor line;
    };

    int stripWidth() const;
    void buildStrips(double ratio);

    double m_bottomTrailing;
    bool m_dark = false;
    Strips m_strips;
};
