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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_lines == Lines::Wrapped; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    /// For a variant that draws a selection: the text is then laid out by
    /// hand (`layOut`), exactly as the plain paint places it, with the part
    /// from `selectionStart` to `selectionEnd` of the shown text drawn in
    /// the selection colours.
    virtual bool laidOutByHand() const { return false; }
    virtual int selectionStart() const { return 0; }
    virtual int selectionEnd() const { return 0; }
    /// Called when the text changes.
    virtual void textChanged() { }
    Lines lines() const { return m_lines; }
    /// The text as drawn: a cut line ends in its ellipsis.
    QString shownText() const;
    /// The shown text laid out as the plain paint places it; the offset to
    /// draw it at.
    QPointF layOut(QTextLayout& layout) const;
    /// The position in the shown text under `at`.
    int positionAt(const QPointF& at) const;

private:
    /// The rectangle the text's line or lines take in the label.
    QRectF drawnBox() const;

    QString m_text;
    Ink m_ink;
    Lines m_lines;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
