#pragma once

#include "app/range/RangeMorph.h"
#include "model/grid/Selection.h"
#include "ui/style/Animator.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>

class CalendarModel;
class RangeChoices;

/// The floating range panel: the choices for the picked ranges, which give
/// way to the new draft's editor once the panel turns into it (typing over
/// the range, or "New Event"). When the draft comes while the choices show,
/// the "New Event" card grows into the editor: the panel drives the morph's
/// progress on a spring and places its ghosts and the editor's reveal. The
/// editor is made by the panel host, which also re-fits the floating panel
/// when this one's size changes.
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
        /// The editor's title font and its line height, which the morph's
        /// ghost box grows its text into; none takes a 17-pixel semibold font.
        std::optional<QFont> titleFont;
        std::optional<double> titleLine;
    };

    RangePanel(CalendarModel& model, bool leftOfRange, Hooks hooks, QWidget* parent = nullptr);
    ~RangePanel() override;

    RangeChoices* choices() const { return m_choices; }
    /// The panel closed and stays made until its host replaces it: the
    /// choices go for good (their search stops), and what was learnt of free
    /// resources goes when no range panel shows any more.
    void leave();
    QWidget* editor() const { return m_editor; }
    QSize sizeHint() const override;

    /// The morph's progress while one is pending or running: 0 the card, 1 the editor.
    std::optional<double> morphProgress() const;
    MorphGhosts* ghosts() const { return m_ghosts; }
    /// The editor's reveal while a morph runs.
    const MorphRevealEffect* reveal() const { return m_reveal; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Morph {
        QUuid id;
        MorphFrom from;
    };

    void follow();
    void start(const MorphFrom& from);
    void finish(const QUuid& id);
    void dropMorph();
    /// Gives the editor, the choices and the ghosts the morph's state at its progress.
    void applyMorph();
    void place();
    void refit();
    /// Forgets the free resources once no range panel shows.
    void dropFreeResources();

    QPointer<CalendarModel> m_model;
    Hooks m_hooks;
    bool m_leftOfRange = false;
    MorphGhosts* m_ghosts = nullptr;
    RangeChoices* m_choices = nullptr;
    QPointer<QWidget> m_editor;
    QPointer<MorphRevealEffect> m_reveal;
    QString m_editorKey;
    /// The key of the draft already taken in; none before any.
    std::optional<QString> m_draftKey;
    bool m_followed = false;
    std::optional<Morph> m_morph;
    Animator m_p;
    QSize m_lastHint;
    bool m_fitQueued = false;
};
