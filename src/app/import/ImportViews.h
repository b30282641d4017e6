#pragma once

#include "app/import/Imports.h"
#include "model/core/ServerScope.h"
#include "records/CalendarInfo.h"
#include "records/CalendarSubscription.h"
#include "records/IcsPreview.h"
#include "records/ImportResult.h"

#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

template <typename T> class Tried;

class CalendarModel;
class ImportSection;
class QBoxLayout;
class QLabel;
class QVBoxLayout;
class SESelect;
class TolvaButton;
class TolvaLabel;
class TolvaSpinner;
class TolvaTextField;

/// The calendars an import may write to, in the order given: writable ones
/// that are not the calendar service's generated ones (holidays, contacts'
/// dates, week numbers).
QList<CalendarInfo> writableCalendars(const QList<CalendarInfo>& calendars);

/// The one calendar choice of the import views: "Calendar" and a drop-down of
/// the calendars by name. It keeps no choice of its own: the owner passes its
/// choice in and hears the user's through `chosen`.
class CalendarPicker : public QWidget {
    Q_OBJECT

public:
    explicit CalendarPicker(QWidget* parent = nullptr);

    void set(const QList<CalendarInfo>& calendars, const std::optional<QString>& selection);
    SESelect* select() const { return m_select; }

Q_SIGNALS:
    void chosen(const QString& calendarId);

private:
    QList<CalendarInfo> m_calendars;
    SESelect* m_select = nullptr;
};

/// A file's events as one painted list, one line each: the title (cut with
/// an ellipsis) and, on the right, its time. The texts are made once; only
/// the lines in view are drawn, so 200 events cost one widget.
class EventListing : public QWidget {
    Q_OBJECT

public:
    struct Row {
        QString id;
        QString title;
        QString when;
    };

    explicit EventListing(QList<Row> rows, QWidget* parent = nullptr);

    const QList<Row>& rows() const { return m_rows; }
    int rowHeight() const { return m_rowHeight; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Row> m_rows;
    int m_rowHeight;
};

/// The sheet of one opened item: a subscription link (its link, a calendar
/// and "Subscribe"), a calendar file (its events, a calendar and "Import",
/// then what the import did), or, when the server reads the file as an
/// invitation to the user, the event with "Yes", "Maybe" and "No".
///
/// The server work runs through `run`, each a command of the model's
/// `ImportSection` under the scope the sheet was opened in: while it runs the
/// action buttons are off ("Cancel" never), and a failure shows in red under
/// the content. An action started goes on to its end when the sheet closes
/// meanwhile, and ends with its scope.
class OpenedView : public QWidget {
    Q_OBJECT

public:
    OpenedView(CalendarModel* model, Opened opened, std::function<void()> dismiss, QWidget* parent = nullptr);
    ~OpenedView() override;

    static constexpr int width = 440;
    /// Rows of a file's listing and failure lines shown at most.
    static constexpr int mostRows = 200;
    static constexpr int mostFailures = 5;

    /// "3 added, 1 changed, 2 failed": the counts above 0, in that order.
    static QString summary(const ImportResult& result);
    /// An event's date, and for a timed event its start and end times:
    /// "Tue, Dec 15, 2026, 9:00 AM–10:00 AM".
    static QString when(const IcsPreview::Event& event, const QLocale& locale = QLocale());

    /// Shows the server's reading of the file, and what its import did.
    void setPreview(IcsPreview preview);
    void setResult(ImportResult result);

    /// Server work: the failure the sheet shows, none when it went through.
    using Work = std::function<QCoro::Task<std::optional<QString>>()>;
    /// Runs one piece of server work with the working flag and the error line.
    void run(Work work);

    const Opened& opened() const { return m_opened; }
    const QList<CalendarInfo>& calendars() const { return m_calendars; }
    std::optional<QString> calendarId() const { return m_calendarId; }
    const std::optional<IcsPreview>& preview() const { return m_preview; }
    const std::optional<ImportResult>& result() const { return m_result; }
    std::optional<QString> error() const { return m_error; }
    bool working() const { return m_working; }
    /// Whether the calendars and (for a file) the preview have been asked for.
    bool loaded() const { return m_loaded; }

    /// The button titled `title` while shown, if any.
    TolvaButton* button(const QString& title) const;
    CalendarPicker* picker() const { return m_picker; }
    /// The Return key's button, when it is enabled.
    void pressDefault();

Q_SIGNALS:
    /// Something shown changed (tests wait on it).
    void updated();

private:
    static QCoro::Task<void> load(QPointer<OpenedView> view);
    static QCoro::Task<void> runWork(QPointer<OpenedView> view, Work work);
    /// Whether the sheet's scope can still send: not ended, with a connection.
    bool canSend() const;
    void sync();
    void build();
    QWidget* buildLink(const QString& url);
    QWidget* buildListing(const QString& name);
    QWidget* buildInvite(const IcsPreview::Event& event, bool needsCalendar);
    TolvaButton* addButton(QBoxLayout* row, const QString& title, bool primary, std::function<void()> press);
    /// The calendar picker, below what `column` holds; its choice is the calendar the sheet acts on.
    void addPicker(QBoxLayout* column);
    /// The calendar picker, then "Cancel" and the primary `action` beside it, below what `column` holds.
    TolvaButton* addCalendarChoice(QBoxLayout* column, const QString& action, std::function<void()> act);
    void subscribe();
    void importFile();
    void answer(const QString& response);

    /// The server the sheet was opened for: nothing it sends reaches another.
    ServerScope m_scope;
    Opened m_opened;
    std::function<void()> m_dismiss;
    QList<CalendarInfo> m_calendars;
    std::optional<QString> m_calendarId;
    std::optional<IcsPreview> m_preview;
    std::optional<ImportResult> m_result;
    std::optional<QString> m_error;
    bool m_working = false;
    bool m_loaded = false;

    QVBoxLayout* m_layout;
    QWidget* m_variant = nullptr;
    enum class Shown { None, Link, Reading, Listing, Invite };
    Shown m_shown = Shown::None;
    TolvaSpinner* m_spinner = nullptr;
    CalendarPicker* m_picker = nullptr;
    QWidget* m_choice = nullptr; ///< picker and buttons of a file before its import
    QWidget* m_outcome = nullptr; ///< the import's summary, failures and "Done"
    TolvaLabel* m_summary = nullptr;
    QVBoxLayout* m_failures = nullptr;
    TolvaLabel* m_errorLine;
    QWidget* m_readFailed; ///< "Cancel" under a file the server could not read
    QList<TolvaButton*> m_actions; ///< disabled while working
    std::function<bool()> m_canAct; ///< the variant's own rule for its action buttons
    std::function<void()> m_default; ///< Return
};

/// The sheet that lists the server's calendar subscriptions: each with its
/// calendar (a menu that moves it), "Refresh" and "Remove"; a link field and
/// a calendar for a new one. Every change, a command of the model's
/// `ImportSection` under the scope the sheet was opened in, reloads the list
/// and refreshes the calendar, success or not.
class SubscriptionsView : public QWidget {
    Q_OBJECT

public:
    SubscriptionsView(CalendarModel* model, std::function<void()> dismiss, QWidget* parent = nullptr);

    static constexpr int width = 520;

    const QList<CalendarSubscription>& subscriptions() const { return m_subscriptions; }
    const QList<CalendarInfo>& calendars() const { return m_calendars; }
    std::optional<QString> calendarId() const { return m_calendarId; }
    QString link() const { return m_link; }
    std::optional<QString> error() const { return m_error; }
    /// Tasks started and not yet finished.
    int running() const { return m_running; }

    void setLink(const QString& link);
    /// Moves a subscription to a calendar unless it is there already.
    void move(const CalendarSubscription& subscription, const QString& calendarId);
    void refreshOne(const QString& id);
    void remove(const QString& id);
    void subscribe();
    /// The row menu of the subscription `id`.
    SESelect* rowSelect(const QString& id) const;
    TolvaButton* rowButton(const QString& id, const QString& title) const;
    TolvaButton* button(const QString& title) const;
    CalendarPicker* picker() const { return m_picker; }
    TolvaTextField* linkField() const { return m_field; }

Q_SIGNALS:
    void updated();

private:
    static QCoro::Task<void> appear(QPointer<SubscriptionsView> view);
    static QCoro::Task<void> load(QPointer<SubscriptionsView> view);
    /// One change of the subscriptions: a command of the import section, run under `begun`.
    using Change = std::function<QCoro::Task<Tried<void>>(ImportSection& imports, ServerScope begun)>;
    static QCoro::Task<void> act(QPointer<SubscriptionsView> view, ServerScope begun, Change change);
    void start(Change change);
    bool canSend() const;
    void sync();
    void buildRows();

    /// The server the sheet was opened for: nothing it sends reaches another.
    ServerScope m_scope;
    std::function<void()> m_dismiss;
    QList<CalendarSubscription> m_subscriptions;
    QList<CalendarSubscription> m_builtSubscriptions;
    QList<CalendarInfo> m_builtCalendars;
    bool m_built = false;
    QList<CalendarInfo> m_calendars;
    QString m_link;
    std::optional<QString> m_calendarId;
    std::optional<QString> m_error;
    int m_running = 0;

    QVBoxLayout* m_rows;
    QWidget* m_divider;
    TolvaTextField* m_field;
    CalendarPicker* m_picker;
    TolvaLabel* m_errorLine;
    TolvaButton* m_subscribe;
    TolvaButton* m_done;
};
