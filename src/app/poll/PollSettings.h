#pragma once

// The poll settings editor: the pane that edits one poll's settings, the
// block that fills the drafted poll from a booking page's slots, and the
// new-poll modal.

#include "model/polls/NewPollQuestion.h"
#include "records/Length.h"
#include "records/Poll.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

class CalendarModel;
class EditorGroup;
class EditorRow;
class EditorSection;
class EditorTextArea;
class EventLength;
class MenuField;
class PeekAnchor;
class DateTimeField;
class PollTitleField;
class PopulateSlots;
class SwitchRow;
class TolvaDropdownLabel;
class TolvaLabel;
class TolvaSegmented;
class TolvaSliderPair;
struct AdminPage;

/// Edits one poll's settings. Every control sends its change at once as a
/// patch of one settings key: the drafted poll takes it (undoably), a
/// created poll's editor collects it in its settings draft. The pane redraws
/// from the poll it is given.
class PollSettings : public QWidget {
    Q_OBJECT

public:
    /// The controls of the pane, for `patch`.
    enum class Control {
        Title,
        Description,
        DraftLength, ///< a length's key from the page's lengths
        QuickLength, ///< minutes
        AllowMaybe,
        AllowNo,
        AutoClose, ///< the deadline when switched on, none when off
        Deadline, ///< a picked date while auto-close is on
        HoldMode,
        HoldBusy,
        HoldMaybe,
        Page, ///< a page's slug
        SlotLength, ///< "Use slot length from booking page"
        LengthMode, ///< "fixed" or "free"
        CustomMinutes,
        Avoid, ///< on or off
        AvoidBefore, ///< minutes
        AvoidAfter, ///< minutes
    };

    /// What a control sends for `value` on `poll`; none when it sends nothing
    /// (a saved poll's empty title, re-picking the current page or length).
    static std::optional<QJsonObject> patch(const Poll& poll, Control control, const QVariant& value);
    /// The key of a length: its minutes ("30") or "whole".
    static QString key(const Length& length);
    /// The slider's lengths (see `EventLength`).
    static const QList<int>& stops();

    PollSettings(CalendarModel& model, const Poll& poll, QWidget* parent = nullptr);

    /// The poll as the model now shows it (same id).
    void setPoll(const Poll& poll);
    const Poll& poll() const { return m_poll; }
    /// Sends one patch; true when the model took it.
    bool save(const QJsonObject& patch);

    bool hasDeadline() const { return m_hasDeadline; }
    QDateTime deadline() const { return m_deadline; }
    std::optional<QString> error() const { return m_error; }

    // The pieces, for the views' tests.
    PollTitleField* titleField() const { return m_title; }
    EventLength* quickLength() const { return m_quickLength; }
    MenuField* draftLength() const { return m_draftLength; }
    EditorSection* autoClose() const { return m_autoClose; }
    DateTimeField* deadlineField() const { return m_deadlineField; }
    TolvaSegmented* holdModes() const { return m_holdModes; }
    SwitchRow* busyRow() const { return m_busy; }
    SwitchRow* maybeHoldRow() const { return m_holdMaybe; }
    EditorSection* slotsSection() const { return m_slots; }
    EditorSection* avoidSection() const { return m_avoid; }
    PopulateSlots* populate() const { return m_populate; }
    EditorGroup* populateGroup() const { return m_populateGroup; }

private:
    void send(Control control, const QVariant& value);
    void refresh();

    QPointer<CalendarModel> m_model;
    Poll m_poll;
    QDateTime m_deadline;
    bool m_hasDeadline = false;
    std::optional<QString> m_error;

    PollTitleField* m_title = nullptr;
    EditorTextArea* m_description = nullptr;
    EditorRow* m_lengthRow = nullptr;
    EventLength* m_quickLength = nullptr;
    MenuField* m_draftLength = nullptr;
    SwitchRow* m_maybe = nullptr;
    SwitchRow* m_no = nullptr;
    EditorSection* m_autoClose = nullptr;
    DateTimeField* m_deadlineField = nullptr;
    TolvaLabel* m_errorLabel = nullptr;
    TolvaSegmented* m_holdModes = nullptr;
    SwitchRow* m_busy = nullptr;
    SwitchRow* m_holdMaybe = nullptr;
    EditorGroup* m_populateGroup = nullptr;
    PopulateSlots* m_populate = nullptr;
    EditorSection* m_slots = nullptr;
    MenuField* m_pages = nullptr;
    SwitchRow* m_slotLength = nullptr;
    TolvaSegmented* m_lengthModes = nullptr;
    EditorRow* m_customRow = nullptr;
    EventLength* m_customLength = nullptr;
    EditorSection* m_avoid = nullptr;
    TolvaSliderPair* m_avoidSliders = nullptr;
};

/// Fills the drafted poll from a booking page's slots (a peek of the pages,
/// with a question first when the draft holds times of its own) and sets the
/// window its times must lie in.
class PopulateSlots : public QWidget {
    Q_OBJECT

public:
    static QString id() { return QStringLiteral("populate"); }
    /// The window after picking a new start or end, keeping its length when
    /// the pick would turn it inside out.
    static std::pair<QDateTime, QDateTime> startPicked(
        const QDateTime& lower, const QDateTime& upper, const QDateTime& d);
    static std::pair<QDateTime, QDateTime> endPicked(
        const QDateTime& lower, const QDateTime& upper, const QDateTime& d);

    explicit PopulateSlots(CalendarModel& model, QWidget* parent = nullptr);

    /// Reads the model's window again.
    void refresh();
    bool shown() const { return m_shown; }
    /// The populate button was clicked.
    void toggle();
    void close();
    /// A page (or one of its lengths) was picked in the peek.
    void pick(const AdminPage& page, const QString& structureId, std::optional<Length> length);
    /// The "Within" switch was flipped.
    void setWithin(bool on);

    TolvaDropdownLabel* button() const { return m_button; }
    SwitchRow* withinRow() const { return m_within; }
    DateTimeField* startField() const { return m_start; }
    DateTimeField* endField() const { return m_end; }

private:
    void follow();

    QPointer<CalendarModel> m_model;
    bool m_shown = false;
    TolvaDropdownLabel* m_button;
    PeekAnchor* m_anchor;
    SwitchRow* m_within;
    QWidget* m_dates;
    DateTimeField* m_start;
    DateTimeField* m_end;
};

/// "Create poll": the name and event length of a new poll, in the window's
/// one modal. It is the model's new-poll question.
class NewPollModal : public QWidget {
    Q_OBJECT

public:
    using Create = std::function<void(QString name, int minutes)>;

    /// Shows the modal over the window; `create` runs after it is hidden.
    static void ask(CalendarModel& model, const QString& title, int minutes, Create create);

    NewPollModal(
        const QString& placeholder, const QString& name, int minutes, Create create, QWidget* parent = nullptr);

    /// Confirms with the trimmed name and the chosen minutes.
    void done();
    int minutes() const { return m_minutes; }

    /// The question as the model asks it, answered through `ask`; owned by the model.
    class Question : public QObject, public NewPollQuestion {
    public:
        explicit Question(CalendarModel& model);
        void ask(const QString& title, int minutes, std::function<void(QString, int)> create) override;

    private:
        QPointer<CalendarModel> m_model;
    };

    class TolvaTextField* nameField() const { return m_name; }

private:
    class TolvaTextField* m_name;
    int m_minutes;
    Create m_create;
};
