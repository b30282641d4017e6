#pragma once

// A label of plain text that never wraps, measured once: a plain QLabel lays
// its text out three times to learn its size (at a golden-ratio width, at no
// width and at any width), which for a line that never wraps come out the
// same. The measures are shared by all such labels: the detail rows build
// many of them, with the same texts, for every card shown.

#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>

class LineLabel : public QLabel {
    Q_OBJECT

public:
    explicit LineLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    /// The label's size as QLabel works it out; measured again when its text or font changes.
    QSize lineSize() const;
    /// Whether the label is a line QLabel would measure the same way at any width.
    bool measuresAsOneLine() const;

    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
    mutable QSize m_measured;
    mutable bool m_hasMeasure = false;
};
