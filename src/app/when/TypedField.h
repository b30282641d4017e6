#pragma once

#include "app/when/DropAnchor.h"

#include <QLineEdit>
#include <QWidget>

#include <functional>

class FieldClick;

/// The small one-line field the when fields are built on. It shows `value`
/// while the user is not typing; a click or the focus starts typing afresh
/// over it with a drop-down of choices built by `drop` from the typed text.
/// Typing ends with any loss of focus; unless it ended by Escape or by the
/// drop-down's close action, typed text that is not empty and differs from
/// `value` goes to `read` one turn later, when the field already shows
/// `value` again.
class TypedField : public QWidget {
    Q_OBJECT

public:
    using Read = std::function<void(const QString& typed)>;
    /// Builds the drop-down's content for `text` (the typed text, or `value`
    /// while nothing is typed) and the close action; `current` is the content
    /// shown now, which the builder may bring up to date and answer again.
    using Drop = std::function<QWidget*(const QString& text, const std::function<void()>& close, QWidget* current)>;

    static constexpr int height = 26;
    static constexpr int margin = 11;

    TypedField(const QString& value, DropAnchor::Edge edge, Read read, Drop drop, QWidget* parent = nullptr);
    ~TypedField() override;

    /// The field's font: the system font of 13 points with digits of one width.
    static QFont font();

    QString value() const { return m_value; }
    /// The caller's value: shown at once unless the user is typing.
    void setValue(const QString& value);
    void setRead(Read read) { m_read = std::move(read); }
    void setDrop(Drop drop) { m_drop = std::move(drop); }

    /// What the text field holds: the value while nothing is typed.
    QString text() const;
    bool typing() const { return m_focused; }
    /// The drop-down is wanted (it shows while the field also has the focus).
    bool open() const { return m_open; }
    /// Ends typing from the drop-down: nothing typed is read.
    void close();

    QLineEdit* editor() const { return m_editor; }
    DropAnchor* anchor() const { return m_anchor; }

    /// Wide enough for the text shown; a line with less room may narrow the
    /// field down to `leastContent`, where the value ends in an ellipsis.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// The least room for the text that a narrowed field keeps.
    static constexpr int leastContent = 48;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void focusGained();
    void finish();
    void refresh();
    void layoutParts();
    /// Shows the value, cut to the room with an ellipsis, while nothing is typed.
    void showValue();

    QString m_value;
    Read m_read;
    Drop m_drop;
    QLineEdit* m_editor;
    FieldClick* m_click;
    DropAnchor* m_anchor;
    bool m_open = false;
    bool m_picked = false;
    bool m_focused = false;
};

/// The click catcher over a typed field: it takes every press on the field,
/// puts the typing focus into it, and keeps the pointer an arrow. Drags,
/// releases and right presses do nothing.
class FieldClick : public QWidget {
    Q_OBJECT

public:
    explicit FieldClick(std::function<void()> click, QWidget* parent = nullptr);
    void setClick(std::function<void()> click) { m_click = std::move(click); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<void()> m_click;
};
