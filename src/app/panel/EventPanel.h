#pragma once

#include "app/panel/PanelGeometry.h"
#include "model/core/ServerScope.h"
#include "records/EventDetail.h"
#include "records/EventRef.h"
#include "ui/style/Animator.h"
#include "ui/style/FrameClock.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class CalendarModel;
class ClockTimer;
class InspectorPanel;
class QWidget;
struct Selection;

/// The one inspector panel's controller, alive for the whole run. Once
/// attached to the main window it follows the model and decides what the
/// panel shows: the owner's booking form, the floating editor, the range
/// panel or the selected item's card; places it clear of what it belongs to
/// or at a remembered dock, lets the user drag and throw it, passes typing
/// through to a new draft's title and hides the panel when nothing is shown.
///
/// The panel is an overlay inside the main window. Placement works on card
/// rectangles in a y-up space whose origin is the window's bottom-left corner
/// (see PanelGeometry.h); `toWindow`/`fromWindow` convert.
class Inspector : public QObject {
    Q_OBJECT

public:
    using Dock = inspector::Dock;
    using Side = inspector::Side;
    using Row = inspector::Row;

    static constexpr double width = inspector::width;
    static constexpr double shadowInset = inspector::shadowInset;
    static constexpr double editorWidth = inspector::editorWidth;
    /// Settings keys of the two remembered docks.
    static QString eventDockKey();
    static QString editorDockKey();

    static Inspector& shared();
    ~Inspector() override;

    /// Starts following `model` in `window`; nothing when already attached to this window.
    void attach(QWidget* window, CalendarModel* model);
    /// Forgets the window and the model and drops the panel (tests).
    void detach();

    // ---- What is shown ----

    /// The key of the content the model asks for: "booking", "edit:…",
    /// "range", the selection's key, or none (hidden).
    static std::optional<QString> contentKey(const CalendarModel& model);
    /// The event whose detail a selection's card shows; none for a hold or a draft.
    static std::optional<EventRef> detailRef(const Selection& selection, const CalendarModel& model);
    std::optional<QString> shownKey() const { return m_shownKey; }
    /// The range panel is shown: the panel neither scrolls nor drags.
    bool pinned() const;
    InspectorPanel* panel() const;
    /// The panel's card in window coordinates (y down); empty without a panel.
    QRectF cardInWindow() const;
    /// Passes Escape on to the model.
    void escape();

    // ---- Placement ----

    /// Re-places the visible panel for what the model asks for now.
    void fit();
    /// Re-places the visible panel after the calendar's frame changed.
    void reposition();
    Dock dock() const;
    void setDock(Dock dock);
    Dock eventDock() const { return m_eventDock; }
    void setEventDock(Dock dock);
    Dock editorDock() const { return m_editorDock; }
    void setEditorDock(Dock dock);
    std::optional<Dock> shownDock() const { return m_shownDock; }
    static Dock savedDock(const QString& key, Dock fallback);
    static void saveDock(Dock dock, const QString& key);
    /// What placement reads of the window and the model now.
    inspector::Frame frame() const;

    // ---- Dragging, throw and spring ----

    /// A drag of the grab strip; `pointer` in window coordinates (y down).
    void beginDrag(QPointF pointer);
    void dragged(QPointF pointer);
    void endDrag();
    /// Forgets a drag whose strip went before its release: no throw follows.
    void cancelDrag();
    /// A two-finger swipe: `by` in y-up points; `began`/`ended` mark the gesture's ends.
    void swiped(QPointF by, bool began, bool ended);
    /// Throws the card from its recent movement into a dock.
    void release();
    void startSpring(QPointF target);
    void stopSpring();
    bool springing() const { return m_spring != 0; }
    bool dragging() const { return m_dragging; }
    QPointF velocity() const { return m_velocity; }
    /// Moves the card's origin (y up) and records a drag sample.
    void moveTo(QPointF origin);

    // ---- Typing ----

    /// One typed key (none for Backspace) for the draft's title; whether it was taken.
    bool passTyping(const std::optional<QString>& text);
    /// Inserts the held keystrokes into `field` (a line or text edit).
    void flushTyping(QWidget* field);
    void clearTyping();
    QString heldTyping() const { return m_heldTyping; }
    /// Whether `window` is the panel showing the range panel.
    bool showsRange(const QWidget* window) const;
    /// Ends a field's editing in the panel; true when the click that asks should do nothing else.
    bool endTyping();

    // ---- Command hover over the range panel ----

    void commandHover();
    bool rangeFaded() const { return m_rangeFaded; }

Q_SIGNALS:
    /// The panel's content was replaced (tests).
    void contentInstalled(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Inspector();

    void observe();
    void update();
    void hide();
    void makePanel();
    void install(QWidget* content);
    void startFetch(const QString& key, const EventRef& ref);
    void fetched(const ServerScope& begun, const QString& key, const std::optional<EventDetail>& detail);
    void focusPanel(bool draft);
    void place(const QRectF& target);
    void clearToday();
    void putBackDays();
    void fadeRange(bool faded);
    void windowSettled();
    void springTick(double now);
    bool floatingEditor() const;
    bool editorShown() const;
    QSizeF contentSize() const;
    QRectF card() const;
    void setCard(const QRectF& card);
    void setCardOrigin(QPointF origin);
    QRectF toWindow(const QRectF& up) const;
    QRectF fromWindow(const QRectF& down) const;
    QRectF rangePanelRect() const;

    QPointer<InspectorPanel> m_panel;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_parent;
    QPointer<CalendarModel> m_model;
    QMetaObject::Connection m_observing;
    std::optional<QString> m_shownKey;
    std::optional<std::pair<QString, std::optional<EventDetail>>> m_fetched;
    ServerScope m_fetchedOn; // the scope `m_fetched` was read under
    std::optional<QString> m_fetching;
    ServerScope m_fetchingOn;
    std::unique_ptr<ClockTimer> m_fetchLimit;
    QString m_heldTyping;
    bool m_rangeLeft = false;
    bool m_rangeDocked = false;
    bool m_rangeFaded = false;
    FrameClock::Id m_commandWatch = 0;
    Dock m_eventDock;
    Dock m_editorDock;
    bool m_lastEditorOpen = false;
    std::optional<std::pair<QDateTime, QDateTime>> m_movedDays;
    std::optional<Dock> m_shownDock;
    bool m_dragging = false;
    QPointF m_grab;
    QList<inspector::Sample> m_samples;
    FrameClock::Id m_spring = 0;
    double m_springLast = 0;
    QPointF m_springTarget;
    /// Where the spring has the card, unrounded: the panel's own geometry is
    /// whole pixels, and reading it back would stall the spring short of its target.
    QPointF m_springAt;
    QPointF m_velocity;
    Animator m_fade { 1 };
    FrameClock::Id m_settle = 0;
    bool m_springNext = false;
};
