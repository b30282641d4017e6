#pragma once

#include <QWidget>

#include <optional>

/// The inspector's panel: an overlay in the main window, above the calendar
/// and the sidebar, that holds one content widget padded by the card's shadow
/// margin. It filters what reaches its content: a press beside a field being
/// edited ends the editing (and still acts), precise scrolling drags the
/// panel unless it scrolls content that can scroll, and Escape goes to the
/// model.
class InspectorPanel : public QWidget {
    Q_OBJECT

public:
    explicit InspectorPanel(QWidget* parent);

    /// Sets the content (owned by the panel from now on), replacing the last.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    /// The content's height for the panel's width, shadow margin included.
    double fittingHeight() const;

    /// Whether a scroll at `point` (panel coordinates) scrolls content: some
    /// scroll area under it is taller than its view by more than a point.
    bool scrolls(QPointF point) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    bool wheel(QWheelEvent* event);
    void watch(QObject* object);

    QWidget* m_content = nullptr;
    /// The decision for the current precise scroll gesture: none until made.
    std::optional<bool> m_swiping;
};
