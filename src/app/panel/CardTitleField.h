#pragma once

#include <QWidget>

class EditSpan;
class QPlainTextEdit;

/// The title of an event the user may edit: 17-pixel bold text that wraps
/// from one line to at most four as it grows (a longer title scrolls), in
/// the card's field box, which takes its focused fill while the text has the
/// keyboard focus. Return submits; it never breaks the line.
class CardTitleField : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxLines = 4;
    static constexpr int minHeight = 38;
    static constexpr int radius = 8;

    explicit CardTitleField(const QString& text, QWidget* parent = nullptr);
    ~CardTitleField() override;

    QString text() const;
    /// Text from outside: shown without reporting an edit.
    void setText(const QString& text);
    QPlainTextEdit* editor() const { return m_edit; }
    /// Whether the title's edit is open (`EditSpan`); the box then shows its focused fill.
    bool focused() const { return m_focused; }
    /// The lines the field shows for its text now (1 to 4).
    int shownLines() const;

Q_SIGNALS:
    /// The user changed the text.
    void textEdited(const QString& text);
    void submitted();
    /// The title's edit began or ended (`EditSpan`: a context menu or
    /// another window taking the focus ends none; the field going ends it).
    void focusChanged(bool focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyInk();
    void fit();
    void setFocused(bool focused);

    QPlainTextEdit* m_edit;
    EditSpan* m_span;
    bool m_focused = false;
    bool m_writing = false;
};
