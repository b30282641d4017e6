#pragma once

#include "model/core/ServerScope.h"
#include "records/ManagedBooking.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

template <typename T> class Tried;

class BookingsSection;
class CalendarModel;
class ClashList;
class DayField;
class EditorHeader;
class EditorSection;
class QAbstractButton;
class QLayout;
class QVBoxLayout;
class TimeField;
class TolvaArea;
class TolvaButton;
class TolvaIconButton;
class TolvaLabel;
class TolvaOptionsDropdown;
class TolvaSwitch;
class TolvaTextField;

/// A value of the booking detail: field text that wraps and that the user
/// can select and copy.
class BookingValue : public QLabel {
    Q_OBJECT

public:
    explicit BookingValue(const QString& text, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyInk();
};

/// One booking in the manager: its facts, clashes and history read again from
/// the server when it opens, and what the owner can do with it: confirm a
/// pending page booking or restate a resource booking, keep notes, move it,
/// cancel it, and delete a page booking. Every change goes through one write
/// step: the request (a command of `BookingsSection`), then a re-read of the
/// server's copy, then `changed` (the manager reloads its list) and the
/// calendar's reload. Each request runs in a task holding copies of what it
/// needs and a guarded pointer to the view, so a view that goes away
/// meanwhile is left alone. The booking belongs to the scope the view was
/// first shown in: it is read and changed only there, and once that scope
/// ended its answers are dropped and nothing more is sent.
///
/// The display gates what is offered (who may decide a resource booking); the
/// server decides every write, and a refusal shows below the card while the
/// re-read shows the server's copy.
class BookingDetailView : public QScrollArea {
    Q_OBJECT

public:
    /// One change of the booking: a command of the bookings section, run under `begun`.
    using Write = std::function<QCoro::Task<Tried<void>>(BookingsSection& bookings, ServerScope begun)>;

    BookingDetailView(ManagedBooking booking, std::function<void()> changed, QWidget* parent = nullptr);
    ~BookingDetailView() override;

    const ManagedBooking& booking() const { return m_booking; }
    const QList<BookingHistoryEntry>& history() const { return m_history; }
    const QList<ResourceBooking>& made() const { return m_made; }
    QDateTime newStart() const { return m_newStart; }
    QDateTime newEnd() const { return m_newEnd; }
    void setNewStart(const QDateTime& start);
    /// Moments before `newStart` are refused.
    void setNewEnd(const QDateTime& end);
    bool tell() const { return m_tell; }
    void setTell(bool tell);
    QString reason() const { return m_reason; }
    void setReason(const QString& reason);
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }

    /// The booker's name, else the reference, else "Booking".
    QString title() const;
    /// A resource booking always; a page booking unless cancelled.
    bool live() const;
    bool canDecide(const ResourceBooking& booking) const;
    QString isTelling() const;
    /// "Decline" for someone else's unconfirmed resource booking, else "Cancel booking".
    QString cancelTitle() const;
    /// The rows' labels and their values as shown, in order ("Clashes with"
    /// lists its lines; the link is "Client’s page").
    QList<std::pair<QString, QString>> rows() const;
    /// The history as shown: two lines per entry, or "None".
    QStringList historyLines() const;

    /// Reads the booking, its history and (for a page booking) the resource
    /// bookings it made. An answer for another booking than the one shown is
    /// dropped; a failure shows below the card and keeps what is shown.
    QCoro::Task<void> read();
    /// Runs a change under the view's scope; nothing once it ended or without a connection.
    void write(Write write);

    void confirm();
    void chooseState(const QString& id);
    void saveNotes(const QString& text);
    void reschedule();
    void cancelIt();
    void deleteIt();

    // The controls, for the tests and the end-to-end suite.
    TolvaButton* confirmButton() const { return m_confirm; }
    TolvaOptionsDropdown* stateMenu() const { return m_stateMenu; }
    TolvaArea* notesArea() const { return m_notes; }
    TolvaButton* moveButton() const { return m_move; }
    TolvaButton* cancelButton() const { return m_cancel; }
    TolvaSwitch* tellSwitch() const { return m_tellSwitch; }
    TolvaTextField* reasonField() const { return m_reasonField; }
    TolvaIconButton* deleteButton() const { return m_delete; }
    QAbstractButton* backButton() const { return m_back; }
    QAbstractButton* clientLink() const { return m_link; }
    EditorSection* moveSection() const { return m_moveSection; }
    EditorSection* cancelSection() const { return m_cancelSection; }
    ClashList* clashList() const { return m_clashes; }
    TimeField* startTimeField() const { return m_startTime; }

Q_SIGNALS:
    /// The user went back to the list, or the booking was deleted.
    void dismissed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<void> runWrite(
        QPointer<BookingDetailView> view, ServerScope begun, Write write, std::function<void()> changed);
    static QCoro::Task<void> runDelete(
        QPointer<BookingDetailView> view, ServerScope begun, QString id, QString title, bool notify);
    static QCoro::Task<void> runCancel(QPointer<BookingDetailView> view, ServerScope begun, ManagedBooking booking,
        QString title, bool notify, QString reason);

    CalendarModel* model() const;
    /// The scope the booking was read in: the one taken when the view was
    /// first shown, until then the model's current one.
    ServerScope scope() const;
    /// Whether anything can be sent under `scope`: it has not ended and has a connection.
    static bool canSend(const ServerScope& scope);
    void setBusy(bool busy);
    void build();
    // The view's parts, built in their order from the top.
    /// The centred column the parts stand in; `m_content` holds it.
    QVBoxLayout* buildColumn();
    /// The way back to the list.
    QLayout* buildBackRow();
    /// The title, with the delete button of a page booking.
    QWidget* buildHeader();
    /// The card's column of rows: reference, time, state, then the booking's facts.
    QWidget* buildFactRows();
    /// The state row's field: a page booking's status and confirm button, or
    /// a resource booking's state menu.
    QWidget* buildStateField();
    QWidget* buildNotes();
    QWidget* buildReschedule();
    QWidget* buildCancel();
    QWidget* buildHistory();
    /// The failure shown below the card.
    QWidget* buildErrorLine();
    void refresh();
    void refreshFacts();
    void refreshHistory();
    void refreshPickers();
    QWidget* row(const QString& label, QWidget* field);
    /// The notes' save, holding copies so it works when the view is gone.
    std::function<void(const QString&)> notesSave();
    static std::optional<Write> notesWrite(const ManagedBooking& booking, const QString& text);

    QPointer<CalendarModel> m_model;
    std::optional<ServerScope> m_scope;
    ManagedBooking m_booking;
    std::function<void()> m_changed;
    QList<BookingHistoryEntry> m_history;
    QList<ResourceBooking> m_made;
    QDateTime m_newStart;
    QDateTime m_newEnd;
    bool m_tell = true;
    QString m_reason;
    bool m_busy = false;
    std::optional<QString> m_error;
    bool m_read = false;
    /// What a notes save needs, shared with the notes area's hook so that a
    /// save made while the view goes away still reaches the server.
    struct NotesTarget {
        QPointer<BookingDetailView> view;
        bool alive = true; ///< cleared first thing in the destructor
        std::optional<ServerScope> scope;
        ManagedBooking booking;
        std::function<void()> changed;
        /// The notes last sent after the scope ended.
        std::optional<QString> sentOnItsServer;
    };
    std::shared_ptr<NotesTarget> m_notesTarget;

    QWidget* m_content = nullptr;
    EditorHeader* m_header = nullptr;
    TolvaLabel* m_title = nullptr;
    QAbstractButton* m_back = nullptr;
    TolvaIconButton* m_delete = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_facts = nullptr;
    BookingValue* m_reference = nullptr;
    QWidget* m_referenceRow = nullptr;
    BookingValue* m_when = nullptr;
    BookingValue* m_status = nullptr;
    TolvaButton* m_confirm = nullptr;
    TolvaOptionsDropdown* m_stateMenu = nullptr;
    ClashList* m_clashes = nullptr;
    QStringList m_clashIds;
    QAbstractButton* m_link = nullptr;
    TolvaArea* m_notes = nullptr;
    EditorSection* m_moveSection = nullptr;
    DayField* m_startDay = nullptr;
    TimeField* m_startTime = nullptr;
    DayField* m_endDay = nullptr;
    TimeField* m_endTime = nullptr;
    TolvaButton* m_move = nullptr;
    EditorSection* m_cancelSection = nullptr;
    TolvaLabel* m_tellLabel = nullptr;
    TolvaSwitch* m_tellSwitch = nullptr;
    TolvaTextField* m_reasonField = nullptr;
    TolvaButton* m_cancel = nullptr;
    QWidget* m_historyBox = nullptr;
    TolvaLabel* m_errorLine = nullptr;
};
