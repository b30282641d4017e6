#pragma once

#include "model/Selection.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CalendarModel;
class RangeChoices;

/// The floating range panel: the choices for the picked ranges, which give
/// way to the new draft's editor once the panel turns into it (typing over
/// the range, or "New Event"). The editor is made by the panel host, which
/// also re-fits the floating panel when this one's size changes.
class RangePanel : public QWidget {
    Q_OBJECT

public:
    /// The width of the choices column.
    static constexpr double width = 340;
    /// The name of the panel's coordinate space, in which its frames are kept.
    static inline const QString space = QStringLiteral("rangePanel");

    struct Hooks {
        /// Makes the event editor for the draft's selection.
        std::function<QWidget*(const Selection&)> makeEditor;
        /// Gives an editor the current selection (same key).
        std::function<void(QWidget*, const Selection&)> updateEditor;
        /// Places the floating panel again for this content's size.
        std::function<void()> fit;
    };

    RangePanel(CalendarModel& model, bool leftOfRange, Hooks hooks, QWidget* parent = nullptr);
    ~RangePanel() override;

    RangeChoices* choices() const { return m_choices; }
    QWidget* editor() const { return m_editor; }
    QSize sizeHint() const override;

private:
    void follow();
    void refit();

    QPointer<CalendarModel> m_model;
    Hooks m_hooks;
    RangeChoices* m_choices = nullptr;
    QPointer<QWidget> m_editor;
    QString m_editorKey;
    bool m_fitQueued = false;
};
