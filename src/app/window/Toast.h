#pragma once

#include <QImage>
#include <QWidget>

/// The small card that shows a short notice near the bottom of the window:
/// the text (with a bold check before "Link Copied"), 42 high, as wide as its
/// content. Dark: a dark grey card with a soft shadow below; light: white with
/// a faint edge. The widget is larger than the card by the shadow's reach.
class Toast : public QWidget {
    Q_OBJECT

public:
    static constexpr double height = 42;
    static constexpr double radius = 12;
    static constexpr double sidePadding = 16;
    static constexpr double spacing = 6;
    static constexpr double iconSize = 16;
    static constexpr double shadowBlur = 12;
    static constexpr double shadowDrop = 4;

    explicit Toast(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    /// Whether the text gets the check mark: exactly "Link Copied".
    static bool hasCheck(const QString& text);
    /// Where the check is drawn; empty without one.
    QRectF checkFrame() const;

    /// The card's frame inside the widget.
    QRectF card() const;
    /// How far the widget reaches beyond the card on each side.
    static double margin();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QImage m_shadow;
};
