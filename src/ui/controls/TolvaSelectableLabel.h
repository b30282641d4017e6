#pragma once

#include "ui/controls/TolvaLabel.h"

/// The selectable variant of the label, for text the user copies (a link, an
/// address): the same look, but the pointer selects text (drawn in the
/// selection colours of the design's text fields; a double click takes a
/// word), and the selection goes to the clipboard with Ctrl+C or the "Copy"
/// of its context menu; Ctrl+A selects the whole text. A cut line's selection
/// that reaches its ellipsis copies the text to its end. A screen reader
/// hears it as static text named by its text.
class TolvaSelectableLabel : public TolvaLabel {
    Q_OBJECT

public:
    TolvaSelectableLabel(const QString& text, const QFont& font, Ink ink, Lines lines, QWidget* parent = nullptr);

    /// The selected part of the text (empty without a selection).
    QString selectedText() const;
    void selectAll();
    /// Puts the selection on the clipboard (nothing without a selection).
    void copy() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    bool laidOutByHand() const override { return true; }
    int selectionStart() const override { return std::min(m_anchor, m_cursor); }
    int selectionEnd() const override { return std::max(m_anchor, m_cursor); }
    void textChanged() override;

private:
    void clearSelection();

    bool m_dragging = false;
    int m_anchor = 0;
    int m_cursor = 0;
};
