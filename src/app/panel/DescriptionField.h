#pragma once

// The event card's description editor: as tall as its text up to 96 points;
// beyond that it scrolls, but only while it has the focus, and while it has
// none its lowest 30 % fades out. The edit's end (`EditSpan`: the focus moving
// on, the field hidden with its card's row) saves once and returns the text to
// its first line.

#include <QPlainTextEdit>

#include <functional>

class EditSpan;

class DescriptionField : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr double maxHeight = 96;
    /// The share of the field's height, from the top, that never fades.
    static constexpr double fadeFrom = 0.7;

    /// `edited` receives every change of the text; `onSave` runs when the edit ends.
    DescriptionField(const QString& text, std::function<void(const QString&)> edited, std::function<void()> onSave,
        QWidget* parent = nullptr);
    /// A field that goes with its edit open saves what was typed, as leaving it would.
    ~DescriptionField() override;

    /// The user's edit is open: also while the window is in the background.
    bool editing() const;

    /// Shows the caller's text without reporting it back.
    void setBoundText(const QString& text);
    /// The height of the whole text.
    double textHeight() const { return m_textHeight; }
    bool overflowing() const { return m_textHeight > maxHeight; }
    /// Whether the lowest part is drawn fading out.
    bool fading() const { return overflowing() && !hasFocus(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void left();
    void measure();
    void applyScrolling();

    std::function<void(const QString&)> m_edited;
    std::function<void()> m_onSave;
    EditSpan* m_span;
    double m_textHeight = 0;
    bool m_settingText = false;
};
