#pragma once

#include "phrase/TextRange.h"

#include <QFont>
#include <QList>
#include <QWidget>

class PhraseTextView;

/// The one-line-and-growing field in which a new event's title is typed as a
/// phrase. Return submits, Escape cancels, Tab and Shift-Tab move the focus;
/// the field keeps its own undo history, emptied whenever text is set from
/// outside.
class PhraseField : public QWidget {
    Q_OBJECT

public:
    explicit PhraseField(const QString& placeholder = QStringLiteral("Title"), QWidget* parent = nullptr);
    ~PhraseField() override;

    /// The font of the field: the system font of 17 points, semibold.
    static const QFont& font();
    /// The height of one line of `font()`, rounded up.
    static int line();
    /// The width the field takes when none is offered: the inspector panel's
    /// card (358) less its margins, as the panel checks where it holds one.
    static constexpr int defaultWidth() { return 330; }

    QString text() const;
    /// Text from outside: replaces the typed text when it differs and empties
    /// the undo history (what was set from outside cannot be undone).
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    /// The recognised words to colour, as ranges of `text()`.
    void setMarks(const QList<TextRange>& marks);

    PhraseTextView* view() const { return m_view; }

    /// The height the field takes at `width`: its laid out text, held
    /// between one and four lines.
    int heightFor(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightFor(width); }

Q_SIGNALS:
    /// The user changed the text.
    void textEdited(const QString& text);
    void submitted();
    void cancelled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PhraseTextView* m_view;
};
