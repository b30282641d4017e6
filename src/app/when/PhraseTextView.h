#pragma once

#include "phrase/TextRange.h"

#include <QList>
#include <QPlainTextEdit>

#include <functional>

/// The text view of the phrase field: plain text that draws a placeholder
/// while empty and colours recognised words without touching the document.
class PhraseTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit PhraseTextView(QWidget* parent = nullptr);

    QString placeholder() const { return m_placeholder; }
    /// Redraws only when the placeholder changes.
    void setPlaceholder(const QString& placeholder);

    /// Colours `ranges` (replacing earlier marks); a range reaching past the
    /// end of the text is skipped. The document, its undo history and its
    /// change signals are left alone.
    void mark(const QList<TextRange>& ranges);
    const QList<TextRange>& marks() const { return m_marks; }

    /// The colour of marked words on their wash (the red at 14 %) laid over
    /// the opaque `ground`: the red, deepened only where it would not read
    /// there at 3:1.
    static QColor markColour(const QColor& ground);
    /// The ground the view's text lies on: its box laid over the card.
    QColor ground() const;
    /// Where keystrokes typed before a view was on screen are held: the
    /// inspector, which shows the panel holding this view, sets it once; each
    /// view hands itself to it when it settles on screen.
    static void setHeldTypingFlush(std::function<void(QWidget*)> flush);

Q_SIGNALS:
    void submitted();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void settle();

    QString m_placeholder;
    QList<TextRange> m_marks;
    bool m_settling = false;
};
