#pragma once

#include <QWidget>

/// The application's help bubble: one line of text on a rounded body with a
/// small arrow centred on its top edge (arrow up, for a bubble below its
/// target) or its bottom edge. It takes its ideal size and never wraps.
/// paint() draws it anywhere, so a window overlay can draw it without a widget.
class TooltipBubble : public QWidget {
    Q_OBJECT

public:
    /// Space kept around the body for the arrow and the shadow.
    static constexpr double margin = 8;
    static constexpr double arrow = 7;

    struct Look {
        QColor text;
        QColor fill;
        QColor border;
        QColor shadow; // clear for none
    };
    static Look look(bool dark);
    static QFont font();

    /// The body's size for `text`.
    static QSizeF bodySize(const QString& text);
    /// Paints the bubble with its body centred at `center`.
    static void paint(QPainter& painter, const QString& text, QPointF center, bool arrowUp, bool dark);

    explicit TooltipBubble(const QString& text, bool arrowUp = true, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool arrowUp() const { return m_arrowUp; }
    /// Where the body sits in the widget.
    QRectF body() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_arrowUp;
};
