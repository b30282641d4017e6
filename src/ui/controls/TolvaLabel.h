#pragma once

#include "ui/style/TolvaPalette.h"

#include <QFont>
#include <QWidget>

#include <functional>

class QTextLayout;

/// Text in one of the type styles, inked with a palette token that is looked
/// up each time it paints, so it follows the scheme it sits in.
class TolvaLabel : public QWidget {
    Q_OBJECT

public:
    using Ink = std::function<QColor(const TolvaPalette&)>;
    enum class Lines {
        OneCut, ///< one line, cut off with an ellipsis when too long
        OneWhole, ///< one line at its full width, never cut
        Wrapped, ///< as many lines as the width needs
    };

    TolvaLabel(const QString& text, const QFont& font, Ink ink, Lines lines, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setInk(Ink ink);
    void setAlignment(Qt::Alignment alignment);
    void setFontStyle(const QFont& font);
    QColor ink() const;

    /// The selectable variant: the pointer selects text (drawn in the
    /// palette's selection colours, the look otherwise the same), and the
    /// selection goes to the clipboard with Ctrl+C or the "Copy" of its
    /// context menu; Ctrl+A selects the whole text. A cut line's selection
    /// that reaches its ellipsis copies the text to its end.
    void setSelectable(bool selectable);
    bool isSelectable() const { return m_selectable; }
    /// The selected part of the text (empty without a selection).
    QString selectedText() const;
    void selectAll();
    /// Puts the selection on the clipboard (nothing without a selection).
    void copy() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_lines == Lines::Wrapped; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// The rectangle the text's line or lines take in the label.
    QRectF drawnBox() const;
    /// The text as drawn: a cut line ends in its ellipsis.
    QString shownText() const;
    /// The shown text laid out as the plain paint places it, and the offset
    /// to draw it at.
    QPointF layOut(QTextLayout& layout) const;
    /// The position in the shown text under `at`.
    int positionAt(const QPointF& at) const;
    void clearSelection();

    QString m_text;
    Ink m_ink;
    Lines m_lines;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_selectable = false;
    bool m_dragging = false;
    int m_anchor = 0;
    int m_cursor = 0;
};
