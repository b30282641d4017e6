#pragma once

#include "ui/style/TolvaPalette.h"

#include <QFont>
#include <QWidget>

#include <functional>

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

private:
    /// The rectangle the text's line or lines take in the label.
    QRectF drawnBox() const;

    QString m_text;
    Ink m_ink;
    Lines m_lines;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
