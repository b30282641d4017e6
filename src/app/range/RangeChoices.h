#pragma once

#include "model/core/ModelTask.h"
#include "model/range/RangePanelState.h"
#include "records/Span.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class CalendarModel;
class QVBoxLayout;

/// The range panel's list of actions: the wide "New Event" card, the small
/// cards (quick poll, copy message), the "From slots" section with its page
/// chooser and slot rows, and the "Resources" section. It is rebuilt from
/// the model's rows whenever they change; while it is shown it keeps the
/// free-resource search going for the picked ranges.
class RangeChoices : public QWidget {
    Q_OBJECT

public:
    RangeChoices(CalendarModel& model, QWidget* parent = nullptr);
    ~RangeChoices() override;

    /// Keeps the new-event card's place but draws it fully transparent.
    void setHidesNewEvent(bool hides);
    /// Writes the last measured frames of the "New Event" card, its label
    /// and its box into the panel's frames again (none before a measure, nor
    /// while the list does not show: covered, left or without rows).
    void putFrames();
    /// The frames of the "New Event" card, its label and its box as last
    /// measured (kept when the list goes, for the card's morph).
    const QHash<QString, QRectF>& measuredFrames() const { return m_frames; }
    /// The draft's editor stands over the list: it is off the screen until
    /// `reappear`. A list that showed rows goes as when its rows become none
    /// (its slots preview and its frames go); rows that come back meanwhile
    /// are not shown yet, so nothing typed is forgotten for them.
    void cover();
    /// The list shows again (the draft's editor over it went): with rows, it
    /// appears, so it starts with nothing typed and the "New Event" card not
    /// lit, also when its rows came back while the editor stood over it.
    void reappear();
    /// The panel closed while the list stays made: it goes as when its rows
    /// become none, its search stops, and it shows no more.
    void leave();

Q_SIGNALS:
    /// The list's size may have changed.
    void resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild(bool force);
    /// What was typed for an earlier draft, and whether its card was lit, is gone.
    void forgetTyping();
    /// The shown list goes (its rows became none, or it is deleted): the
    /// slots preview is withdrawn and its frames leave the panel's.
    void disappear();
    void recordFrames();
    /// Starts the search for the picked ranges afresh, under the scope now.
    void startSearch();
    /// The list went: its search stops and writes nothing.
    void stopSearch();

    QPointer<CalendarModel> m_model;
    QVBoxLayout* m_column = nullptr;
    QString m_signature;
    QWidget* m_newEvent = nullptr;
    QWidget* m_label = nullptr;
    QWidget* m_box = nullptr;
    QWidget* m_slotsSection = nullptr;
    bool m_hidesNewEvent = false;
    /// The list shows its rows on screen: it has rows and is not covered.
    bool m_shown = false;
    /// The draft's editor stands over the list.
    bool m_covered = false;
    /// The panel closed: the list shows no more.
    bool m_left = false;
    /// The scheme the text colour was taken for.
    std::optional<bool> m_dark;
    /// Held while the list shows, for the search it keeps going.
    std::optional<ModelTask> m_search;
    /// The frames this list measured last, kept while it shows no rows.
    QHash<QString, QRectF> m_frames;
    /// The slots pick last seen, to tell a new one.
    std::optional<RangeSlotsPick> m_pick;
};

/// A titled section of the list on an unlit card: the title with an optional
/// control at its right, a hairline, then the content.
class RangeSection : public QWidget {
    Q_OBJECT

public:
    RangeSection(const QString& title, QWidget* trailing, QWidget* content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
