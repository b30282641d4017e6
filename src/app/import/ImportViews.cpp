// The import views: the calendar choice, the opened-item sheet (link, file,
// invitation) and the subscriptions sheet.

#include "app/import/ImportViews.h"

#include "base/BlankText.h"
#include "base/TimeText.h"

#include "base/SkeletonText.h"
#include "model/calendars/ImportSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "records/CalendarSubscription.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaSelectableLabel.h"
#include "ui/controls/TolvaSpinner.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/settings/SESelect.h"
#include "ui/style/Color.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Stands in for an empty title on screen only; answer() passes the event's title on as it came,
// empty or not.
const QString kNoTitle = u"(No title)"_s;

TolvaLabel::Ink ink()
{
    // The ink is a function of the palette and not a fixed colour, so the shade is picked when a
    // palette is at hand.
    return [](const TolvaPalette& palette) { return palette.label(); };
}

TolvaLabel::Ink secondary()
{
    return [](const TolvaPalette& palette) { return palette.caption(); };
}

// The red of error texts: the danger colour in the shade that reads on the card.
TolvaLabel::Ink red()
{
    return [](const TolvaPalette& palette) { return dangerText(palette.dark()); };
}

// The type styles of the sheets: a heading, body text, smaller text beside
// it, and the smallest for captions.
const QFont& headline()
{
    return TolvaFont::sectionTitle();
}

const QFont& body()
{
    return TolvaFont::listItem();
}

const QFont& callout()
{
    return TolvaFont::label();
}

TolvaLabel* label(const QString& text, const QFont& font, TolvaLabel::Ink colour,
    TolvaLabel::Lines lines = TolvaLabel::Lines::Wrapped)
{
    return new TolvaLabel(text, font, std::move(colour), lines);
}

QHBoxLayout* bareRow(QWidget* holder = nullptr)
{
    // With a holder the row becomes that widget's layout at once; without one it stays loose until
    // the caller puts it into another layout with addLayout().
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    return row;
}

QVBoxLayout* bareColumn(QWidget* holder, int spacing)
{
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// The calendars the sheets offer: the model's, else the server's (for this
// sheet only), else none. Failures are not shown.
QCoro::Task<QList<CalendarInfo>> offeredCalendars(ServerScope begun)
{
    // An ended scope gives an empty list with no request made. The scope is taken by value, so the
    // coroutine keeps its own copy while it waits.
    if (begun.ended())
        co_return {};
    QCoro::Task<QList<CalendarInfo>> read = begun->imports().calendars(begun);
    const QList<CalendarInfo> all = co_await std::move(read);
    co_return writableCalendars(all);
}

// Keeps the calendar an import went to for the scope's account.
void rememberFor(const ServerScope& begun, const QString& calendarId)
{
    // Without an account there is nothing to file the choice under, so it is dropped.
    if (const std::optional<Account> account = begun.account())
        Imports::remember(*account, calendarId);
}

// A hairline in the scheme's divider colour.
class Divider : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), TolvaPalette::of(this).divider()); }
};

// ---- The actions, as tasks that outlive their sheet ----
// Each answers the failure the sheet shows, none when it went through.

QCoro::Task<std::optional<QString>> subscribing(
    ServerScope begun, QString url, QString calendarId, std::function<void()> dismiss)
{
    // The link as it came: the server reads "webcal" and "webcals" itself.
    QCoro::Task<Tried<void>> call = begun->imports().subscribe(begun, url, calendarId);
    // The parameters are taken by value, so the coroutine's frame holds its own copies during this
    // wait. References into the sheet would dangle once the sheet is closed and deleted.
    const Tried<void> subscribed = co_await std::move(call);
    // A failure leaves the sheet up: nothing is remembered, no toast appears, dismiss is not
    // called, and the text goes back to runWork(), which shows it.
    if (!subscribed)
        co_return subscribed.failure();
    rememberFor(begun, calendarId);
    begun->showToast(u"Subscribed"_s);
    // This is the copy of the callback taken in subscribe(), so calling it does not need the view
    // to be alive still.
    dismiss();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> importing(
    ServerScope begun, QString text, QString calendarId, QPointer<OpenedView> view)
{
    QCoro::Task<Tried<ImportResult>> call = begun->imports().importFile(begun, text, calendarId);
    Tried<ImportResult> result = co_await std::move(call);
    if (!result)
        co_return result.failure();
    // The result is handed over before the refresh, so the sheet shows its outcome while the
    // calendar is still being reloaded. If the sheet has been closed, the result is dropped but
    // the calendar is still remembered and the refresh still runs.
    if (view)
        view->setResult(std::move(*result));
    rememberFor(begun, calendarId);
    QCoro::Task<void> refreshing = begun.run(begun->refresh());
    co_await std::move(refreshing);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> answering(ServerScope begun, QString text, QString response,
    std::optional<QString> calendarId, QString title, std::function<void()> dismiss)
{
    QCoro::Task<Tried<void>> call = begun->imports().answerInvitation(begun, text, response, calendarId, title);
    const Tried<void> answered = co_await std::move(call);
    if (!answered)
        co_return answered.failure();
    // A calendar is passed only when the answer had to place the event in one. Without it, nothing
    // new is remembered.
    if (calendarId)
        rememberFor(begun, *calendarId);
    dismiss();
    co_return std::nullopt;
}

} // namespace

// Keeps the given order. A calendar has to be writable and not informational to be offered, so the
// result may be empty, and then no calendar can be chosen.
QList<CalendarInfo> writableCalendars(const QList<CalendarInfo>& calendars)
{
    QList<CalendarInfo> kept;
    for (const CalendarInfo& calendar : calendars)
        if (calendar.writable() && !calendar.informational())
            kept.append(calendar);
    return kept;
}

// ---- CalendarPicker ----

CalendarPicker::CalendarPicker(QWidget* parent)
    : QWidget(parent)
{
    // set() casts layout() back to a QHBoxLayout, so this row has to stay the widget's own layout.
    auto* row = bareRow(this);
    row->addWidget(label(u"Calendar"_s, callout(), ink(), TolvaLabel::Lines::OneWhole));
    row->addStretch(1);
    set({}, std::nullopt);
}

void CalendarPicker::set(const QList<CalendarInfo>& calendars, const std::optional<QString>& selection)
{
    // With the same calendars the existing control stays and just its selection is moved. The
    // first call comes from the constructor, when there is no control yet, so one is built even
    // for an empty list.
    if (m_select && calendars == m_calendars) {
        if (m_select->selected() != selection)
            m_select->setSelected(selection);
        return;
    }
    m_calendars = calendars;
    QList<SESelect::Option> options;
    for (const CalendarInfo& calendar : calendars)
        options.append({ calendar.id, calendar.summary });
    auto* select = new SESelect(options, std::nullopt, selection);
    select->setMinimumWidth(220);
    // A choice goes out as chosen and is not stored here; the owner keeps it and passes it back
    // through set().
    connect(select, &SESelect::changed, this, &CalendarPicker::chosen);
    auto* row = static_cast<QHBoxLayout*>(layout());
    if (m_select) {
        row->replaceWidget(m_select, select);
        delete m_select;
    } else {
        row->addWidget(select);
    }
    m_select = select;
}

// ---- EventListing ----

EventListing::EventListing(QList<Row> rows, QWidget* parent)
    : QWidget(parent)
    , m_rows(std::move(rows))
    // One line of the larger font and 6 points between lines.
    , m_rowHeight(QFontMetrics(body()).height() + 6)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The gap after the last row is taken off: at a row height of 24, three rows need 3 * 24 - 6 =
    // 66. No rows would give -6, which is held at 0.
    setFixedHeight(std::max(0, int(m_rows.size()) * m_rowHeight - 6));
}

QSize EventListing::sizeHint() const
{
    // Has to agree with the fixed height set in the constructor, because buildListing() sizes the
    // scroll area from this hint.
    return { 200, std::max(0, int(m_rows.size()) * m_rowHeight - 6) };
}

void EventListing::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const TolvaPalette palette = TolvaPalette::of(this);
    const QFontMetrics titleMetrics(body());
    const QFontMetrics whenMetrics(callout());
    // Only the rows touching the area to repaint are drawn: at a row height of 24, an area from y
    // 50 to y 100 gives rows 2 to 4. With no rows, last is -1 and the loop does not run.
    const int first = std::max(0, event->rect().top() / m_rowHeight);
    const int last = std::min(int(m_rows.size()) - 1, event->rect().bottom() / m_rowHeight);
    for (int i = first; i <= last; ++i) {
        const Row& row = m_rows.at(i);
        // Both texts on the first line's baseline.
        const int baseline = i * m_rowHeight + titleMetrics.ascent();
        const int whenWidth = whenMetrics.horizontalAdvance(row.when);
        painter.setFont(callout());
        painter.setPen(palette.caption());
        painter.drawText(QPoint(width() - whenWidth, baseline), row.when);
        painter.setFont(body());
        painter.setPen(palette.label());
        // The title gets what the time leaves, less a gap of 8: a width of 400 with a time of 150
        // leaves 242. A time wider than the row leaves 0 and not a negative width.
        const int room = std::max(0, width() - whenWidth - 8);
        painter.drawText(QPoint(0, baseline), titleMetrics.elidedText(row.title, Qt::ElideRight, room));
    }
}

// ---- OpenedView ----

OpenedView::OpenedView(CalendarModel* model, Opened opened, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_scope(ServerScope::of(model))
    , m_opened(std::move(opened))
    , m_dismiss(std::move(dismiss))
    , m_layout(new QVBoxLayout(this))
    , m_errorLine(label({}, callout(), red()))
    , m_readFailed(new QWidget)
{
    setFixedWidth(width);
    setFocusPolicy(Qt::StrongFocus);
    m_layout->setContentsMargins(20, 20, 20, 20);
    m_layout->setSpacing(14);
    m_layout->addWidget(m_errorLine);
    m_errorLine->hide();
    // A file the server could not read: the spinner stops and the sheet can
    // still be closed by a button.
    auto* failedRow = bareRow(m_readFailed);
    failedRow->addStretch(1);
    auto* cancel = new TolvaButton(u"Cancel"_s);
    cancel->setObjectName(u"Cancel"_s);
    connect(cancel, &QAbstractButton::clicked, this, [this] { m_dismiss(); });
    failedRow->addWidget(cancel);
    m_layout->addWidget(m_readFailed);
    m_readFailed->hide();
    for (const auto key : { Qt::Key_Return, Qt::Key_Enter }) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // The keys work while the focus is on the sheet or on a child in it. This is why the sheet
        // has to take the focus itself once it is up.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &OpenedView::pressDefault);
    }
    // Builds the first variant, so the view is complete before load() starts changing it.
    sync();
    // The sheet takes the keys once it is up (the backdrop holds them first).
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    // A QCoro task starts at once, so load() runs inside this constructor up to its first real
    // wait and may already call sync(). It therefore comes last. The returned task is not kept;
    // the coroutine goes on without it.
    load(this);
}

OpenedView::~OpenedView() = default;

QCoro::Task<void> OpenedView::load(QPointer<OpenedView> view)
{
    // The caller passes this, so the view is alive here. After each wait it has to be tested
    // again, since the sheet may have been closed meanwhile. The scope is copied for use after the
    // waits.
    const ServerScope begun = view->m_scope;
    QCoro::Task<QList<CalendarInfo>> offering = offeredCalendars(begun);
    const QList<CalendarInfo> calendars = co_await std::move(offering);
    if (!view)
        co_return;
    view->m_calendars = calendars;
    // The calendars and the default choice are in place before the file is read, so the picker is
    // filled as soon as the listing or the invitation appears.
    view->m_calendarId = Imports::defaultCalendar(begun.account(), calendars);
    view->m_loaded = true;
    view->sync();
    const auto* file = std::get_if<Opened::File>(&view->m_opened.kind);
    if (file && file->tooLarge) {
        // The server is not asked about such a file. As there is an error and no preview, sync()
        // hides the spinner and shows the row with Cancel.
        view->m_error = u"This file is too large to import."_s;
        view->sync();
        co_return;
    }
    // A link is complete as it stands: with its calendars loaded there is nothing more to fetch.
    if (!file || begun.ended() || !begun.connection())
        co_return;
    const QString text = file->text;
    QCoro::Task<Tried<IcsPreview>> call = begun->imports().readFile(begun, text);
    Tried<IcsPreview> preview = co_await std::move(call);
    if (!view)
        co_return;
    if (preview) {
        view->setPreview(std::move(*preview));
    } else {
        view->m_error = preview.failure();
        view->sync();
    }
}

void OpenedView::setPreview(IcsPreview preview)
{
    // With a preview present, build() replaces the spinner by the listing or the invitation during
    // this sync().
    m_preview = std::move(preview);
    sync();
}

void OpenedView::setResult(ImportResult result)
{
    // From here on sync() shows the outcome in place of the calendar choice, and Return closes the
    // sheet.
    m_result = std::move(result);
    sync();
}

void OpenedView::run(Work work)
{
    // Set before sync(), which turns the action buttons off, so a second press cannot send the
    // same request again while the first is under way.
    m_working = true;
    m_error.reset();
    sync();
    runWork(this, std::move(work));
}

QCoro::Task<void> OpenedView::runWork(QPointer<OpenedView> view, Work work)
{
    // The sheet's server is gone: nothing more is shown of the work.
    QCoro::Task<std::optional<QString>> working = tidiedOnEnd(work(), [view] {
        // Both this closure and the code after the wait clear m_working, so the buttons come back
        // whichever of the two paths ends the work. Each tests the view first, because the work
        // may outlive the sheet.
        if (view) {
            view->m_working = false;
            view->sync();
        }
    });
    const std::optional<QString> failure = co_await std::move(working);
    if (!view)
        co_return;
    // A success writes nothing here, since run() has already cleared the error of the attempt
    // before.
    if (failure)
        view->m_error = failure;
    view->m_working = false;
    view->sync();
}

QString OpenedView::summary(const ImportResult& result)
{
    // The order of the parts is fixed and zero counts are left out: 3 added, 0 changed, 2
    // unchanged, 0 removed and 1 failed read "3 added, 2 unchanged, 1 failed". If all are zero the
    // text is empty.
    const std::pair<qint64, const char*> parts[] = {
        { result.added, "added" },
        { result.changed, "changed" },
        { result.unchanged, "unchanged" },
        { result.removed, "removed" },
        { qint64(result.failed.size()), "failed" },
    };
    QStringList kept;
    for (const auto& [count, word] : parts)
        if (count > 0)
            kept.append(QString(QString::number(count) + u' ' + QLatin1StringView(word)));
    return kept.join(u", "_s);
}

QString OpenedView::when(const IcsPreview::Event& event, const QLocale& locale)
{
    // The skeleton names the parts wanted (weekday, day, month, year) and leaves their order to
    // the locale. An event that lasts all day shows this start date alone.
    const QString date = skeletonText(event.start, "EEEdMMMy", locale);
    if (event.allDay)
        return date;
    const auto time
        = [&locale](const QDateTime& instant) { return timeText(instant, locale, QTimeZone::systemTimeZone()); };
    // The two times are joined by an en dash without spaces, after the date and a comma.
    return date + u", "_s + time(event.start) + QChar(0x2013) + time(event.end);
}

TolvaButton* OpenedView::addButton(QBoxLayout* row, const QString& title, bool primary, std::function<void()> press)
{
    auto* button = new TolvaButton(title, primary ? TolvaButtonKind::primary : TolvaButtonKind::secondary);
    // button() looks buttons up by this name, so the title serves as the key as well.
    button->setObjectName(title);
    connect(button, &QAbstractButton::clicked, this, [press = std::move(press)] { press(); });
    row->addWidget(button);
    return button;
}

void OpenedView::addPicker(QBoxLayout* column)
{
    m_picker = new CalendarPicker;
    connect(m_picker, &CalendarPicker::chosen, this, [this](const QString& id) {
        // The choice is stored before sync(), which hands it back to the picker and decides again
        // whether the actions are enabled.
        m_calendarId = id;
        sync();
    });
    column->addWidget(m_picker);
}

TolvaButton* OpenedView::addCalendarChoice(QBoxLayout* column, const QString& action, std::function<void()> act)
{
    // The link and the listing share this block of picker, Cancel and one primary action. The
    // action button is returned so that the caller can put it into m_actions and have sync()
    // enable or disable it.
    addPicker(column);
    auto* row = bareRow();
    row->addStretch(1);
    addButton(row, u"Cancel"_s, false, [this] { m_dismiss(); });
    TolvaButton* button = addButton(row, action, true, std::move(act));
    column->addLayout(row);
    return button;
}

TolvaButton* OpenedView::button(const QString& title) const
{
    // Two buttons can share a title: the row for a failed read has a Cancel, and so has the link,
    // the listing or the invitation. The one not hidden is wanted. isVisibleTo() leaves out
    // whether the sheet itself is up, so this also works before it is shown.
    for (TolvaButton* button : findChildren<TolvaButton*>(title))
        if (button->isVisibleTo(this))
            return button;
    return nullptr;
}

void OpenedView::pressDefault()
{
    // There is no default action while a file is being read or an invitation is shown, and calling
    // an empty std::function throws.
    if (m_default)
        m_default();
}

QWidget* OpenedView::buildLink(const QString& url)
{
    auto* holder = new QWidget;
    auto* column = bareColumn(holder, 14);
    // It can be selected and copied.
    auto* link = new TolvaSelectableLabel(
        CalendarSubscription::shownAddress(url), callout(), ink(), TolvaLabel::Lines::Wrapped);
    link->setObjectName(u"link"_s);
    // At most three lines of a long link.
    link->setMaximumHeight(QFontMetrics(callout()).lineSpacing() * 3);
    column->addWidget(link);
    TolvaButton* subscribe = addCalendarChoice(column, u"Subscribe"_s, [this] { this->subscribe(); });
    // sync() enables the buttons in m_actions whenever no work is running and m_canAct agrees. The
    // test is asked anew on each sync(), so Subscribe becomes available when load() brings a
    // default calendar.
    m_actions = { subscribe };
    m_canAct = [this] { return m_calendarId.has_value(); };
    m_default = [this, subscribe] {
        // Return bypasses the button, so its enabled state is asked here. Otherwise the key could
        // send again during a running request.
        if (subscribe->isEnabled())
            this->subscribe();
    };
    return holder;
}

QWidget* OpenedView::buildListing(const QString& name)
{
    auto* holder = new QWidget;
    auto* column = bareColumn(holder, 14);
    // The calendar's name from inside the file is preferred; the file's own name is the fallback.
    column->addWidget(label(m_preview->name.value_or(name), headline(), ink()));

    QList<EventListing::Row> rows;
    // The limit is for the display only. importFile() sends the whole text, so events beyond the
    // last row shown are imported too.
    const qsizetype shown = std::min<qsizetype>(m_preview->events.size(), mostRows);
    rows.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i) {
        const IcsPreview::Event& event = m_preview->events.at(i);
        rows.append({ event.id(), event.title.isEmpty() ? kNoTitle : event.title, when(event) });
    }
    auto* list = new EventListing(std::move(rows));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"events"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // The rows stand on the sheet's card: neither the viewport nor the list
    // (which the scroll area sets to fill) paints a ground of its own.
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    // The list takes the height it needs up to 220 and scrolls beyond that: at a row height of 24,
    // five rows take 114, while ten would need 234 and get 220.
    scroll->setFixedHeight(std::min(220, list->sizeHint().height()));
    column->addWidget(scroll);

    // Before the import: the calendar and the buttons.
    m_choice = new QWidget;
    auto* choice = bareColumn(m_choice, 14);
    TolvaButton* importButton = addCalendarChoice(choice, u"Import"_s, [this] { importFile(); });
    column->addWidget(m_choice);

    // After it: what it did.
    m_outcome = new QWidget;
    auto* outcome = bareColumn(m_outcome, 6);
    m_summary = label({}, callout(), ink());
    m_summary->setObjectName(u"summary"_s);
    outcome->addWidget(m_summary);
    auto* failures = new QWidget;
    m_failures = bareColumn(failures, 4);
    outcome->addWidget(failures);
    auto* done = bareRow();
    done->addStretch(1);
    addButton(done, u"Done"_s, true, [this] { m_dismiss(); });
    outcome->addSpacing(8);
    outcome->addLayout(done);
    column->addWidget(m_outcome);
    m_outcome->hide();

    m_actions = { importButton };
    // A file without events still shows its empty listing, but Import stays disabled and Cancel is
    // the way out.
    m_canAct = [this] { return m_calendarId.has_value() && m_preview && !m_preview->events.isEmpty(); };
    m_default = [this, importButton] {
        // The result has to be tested first. Once the work is over the hidden Import button is
        // enabled again, so without this test Return would import the file a second time.
        if (m_result)
            m_dismiss();
        else if (importButton->isEnabled())
            importFile();
    };
    return holder;
}

QWidget* OpenedView::buildInvite(const IcsPreview::Event& event, bool needsCalendar)
{
    auto* holder = new QWidget;
    auto* column = bareColumn(holder, 14);
    column->addWidget(label(event.title.isEmpty() ? kNoTitle : event.title, headline(), ink()));
    column->addWidget(label(when(event), callout(), ink()));
    if (event.location)
        column->addWidget(label(*event.location, callout(), secondary()));
    // An organizer without a name is shown by the email address.
    if (event.organizer)
        column->addWidget(label(event.organizer->name.value_or(event.organizer->email), callout(), secondary()));
    // The picker is left out when the invitation's event was already found, because the answer
    // then needs no calendar from the user.
    if (needsCalendar)
        addPicker(column);
    auto* row = bareRow();
    addButton(row, u"Cancel"_s, false, [this] { m_dismiss(); });
    row->addStretch(1);
    m_actions.clear();
    // Each pair is the button's text and the word sent for it: pressing "Maybe" calls
    // answer("tentative"). The three are equal in style, so none looks like the default.
    const std::pair<const char*, const char*> answers[]
        = { { "Yes", "accepted" }, { "Maybe", "tentative" }, { "No", "declined" } };
    for (const auto& [title, response] : answers) {
        const QString word = QString::fromLatin1(response);
        m_actions.append(addButton(row, QString::fromLatin1(title), false, [this, word] { answer(word); }));
    }
    column->addLayout(row);
    // For an event already found the answers are enabled without a calendar. Otherwise they wait
    // until one is chosen or load() has set the default.
    m_canAct = [this, needsCalendar] { return !needsCalendar || m_calendarId.has_value(); };
    // The answers have no key of their own.
    m_default = nullptr;
    return holder;
}

void OpenedView::build()
{
    Shown wanted = Shown::Link;
    if (const auto* file = std::get_if<Opened::File>(&m_opened.kind)) {
        // A file starts as Reading and changes once its preview is there. An invitation without
        // events falls through to the listing, since the invitation's view is made from the first
        // event.
        if (!m_preview)
            wanted = Shown::Reading;
        else if (m_preview->asksForAnswer() && !m_preview->events.isEmpty())
            wanted = Shown::Invite;
        else
            wanted = Shown::Listing;
        // sync() runs on each change, and the same variant is kept as it is. Building it anew each
        // time would lose the scroll position and any open picker.
        if (wanted == m_shown)
            return;
        // The variant takes its children with it, so the pointers and callbacks that reach into it
        // are cleared in the same step. Left in place, sync() would use a deleted picker, and
        // Return would ask a deleted button whether it is enabled.
        delete m_variant;
        m_picker = nullptr;
        m_choice = nullptr;
        m_outcome = nullptr;
        m_actions.clear();
        m_canAct = nullptr;
        m_default = nullptr;
        if (wanted == Shown::Reading) {
            m_variant = new QWidget;
            auto* row = bareRow(m_variant);
            m_spinner
                = new TolvaSpinner({ .side = 20, .pen = 1.8, .inner = 4.5, .outer = 9, .ink = &TolvaPalette::label });
            row->addStretch(1);
            row->addWidget(m_spinner);
            row->addStretch(1);
        } else if (wanted == Shown::Invite) {
            m_spinner = nullptr;
            // The invitation's data is read without a test here, which relies on asksForAnswer()
            // being true only when that data is present.
            m_variant = buildInvite(m_preview->events.first(), !m_preview->invite->found);
        } else {
            m_spinner = nullptr;
            m_variant = buildListing(file->name);
        }
    } else {
        // The view of a link does not depend on anything loaded later, so it is built once and
        // kept.
        if (m_shown == Shown::Link)
            return;
        m_variant = buildLink(std::get<Opened::Link>(m_opened.kind).url);
    }
    m_shown = wanted;
    // Position 0 keeps the variant above the error line and the Cancel row, which the constructor
    // put into the layout first.
    m_layout->insertWidget(0, m_variant);
    // Shown now, not on the layout's next turn, so what is read right after sees it.
    m_variant->show();
}

void OpenedView::sync()
{
    // Comes first, because the rest of this method works on the widgets of the variant that is now
    // current.
    build();
    const bool file = std::holds_alternative<Opened::File>(m_opened.kind);
    // An error without a preview means that reading failed. An error after the preview belongs to
    // an import or an answer; then the error line alone is added, as the variant has its own
    // Cancel.
    const bool readFailed = file && !m_preview && m_error.has_value();
    if (m_spinner)
        m_spinner->setVisible(!readFailed);
    m_readFailed->setVisible(readFailed);
    m_errorLine->setVisible(m_error.has_value());
    m_errorLine->setText(m_error.value_or(QString()));
    if (m_picker)
        m_picker->set(m_calendars, m_calendarId);
    const bool canAct = !m_working && (!m_canAct || m_canAct());
    for (TolvaButton* action : std::as_const(m_actions))
        action->setEnabled(canAct);
    // This block runs once: after show() the outcome counts as visible to the sheet, and later
    // calls skip it. Without that test each sync() would append the failure lines again.
    if (m_outcome && m_result && !m_outcome->isVisibleTo(this)) {
        m_choice->hide();
        m_summary->setText(summary(*m_result));
        // The number of lines is limited, but the summary above them still counts every failure.
        const qsizetype shown = std::min<qsizetype>(m_result->failed.size(), mostFailures);
        for (qsizetype i = 0; i < shown; ++i) {
            const ImportResult::Failure& failure = m_result->failed.at(i);
            auto* line = label(failure.title + u": "_s + failure.message, TolvaFont::caption(), red());
            line->setObjectName(u"failure"_s);
            m_failures->addWidget(line);
            line->show();
        }
        m_outcome->show();
    }
    // In a sheet the card frame measures the view; alone it sizes itself.
    updateGeometry();
    if (isWindow())
        adjustSize();
    // Sent last, when texts, visibility and size are up to date for whoever listens.
    Q_EMIT updated();
}

bool OpenedView::canSend() const
{
    // Asked when an action starts, because the scope can end or lose its connection while the
    // sheet is up.
    return !m_scope.ended() && m_scope.connection();
}

void OpenedView::subscribe()
{
    // The buttons' enabled state does not cover the connection, so a press without one ends here
    // and nothing is sent.
    if (!canSend() || !m_calendarId)
        return;
    const ServerScope begun = m_scope;
    // std::get throws if the item is not a link. This method is wired up in buildLink() alone,
    // where the item is one.
    const QString url = std::get<Opened::Link>(m_opened.kind).url;
    const QString calendarId = *m_calendarId;
    const std::function<void()> dismiss = m_dismiss;
    // The work holds copies and not the view, since it has to be able to finish after the sheet is
    // closed.
    run([begun, url, calendarId, dismiss] { return subscribing(begun, url, calendarId, dismiss); });
}

void OpenedView::importFile()
{
    if (!canSend() || !m_calendarId)
        return;
    const ServerScope begun = m_scope;
    const QString text = std::get<Opened::File>(m_opened.kind).text;
    const QString calendarId = *m_calendarId;
    // Unlike the other two actions, an import reports back to the sheet. It gets a guarded
    // pointer, which turns null when the view is deleted.
    const QPointer<OpenedView> view = this;
    run([begun, text, calendarId, view] { return importing(begun, text, calendarId, view); });
}

void OpenedView::answer(const QString& response)
{
    if (!canSend() || !m_preview || m_preview->events.isEmpty())
        return;
    // Missing invitation data counts as an event not found. The chosen calendar is passed only in
    // that case; for a found event it is left out even though load() has set a default.
    const bool needsCalendar = !m_preview->invite || !m_preview->invite->found;
    const std::optional<QString> calendarId = needsCalendar ? m_calendarId : std::nullopt;
    const ServerScope begun = m_scope;
    const QString text = std::get<Opened::File>(m_opened.kind).text;
    const QString title = m_preview->events.first().title;
    const std::function<void()> dismiss = m_dismiss;
    run([begun, text, response, calendarId, title, dismiss] {
        return answering(begun, text, response, calendarId, title, dismiss);
    });
}

// ---- SubscriptionsView ----

SubscriptionsView::SubscriptionsView(CalendarModel* model, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_scope(ServerScope::of(model))
    , m_dismiss(std::move(dismiss))
    , m_rows(nullptr)
    , m_divider(new Divider)
    , m_field(new TolvaTextField(u"webcal://"_s))
    , m_picker(new CalendarPicker)
    , m_errorLine(label({}, callout(), red()))
    , m_subscribe(new TolvaButton(u"Subscribe"_s, TolvaButtonKind::primary))
    , m_done(new TolvaButton(u"Done"_s))
{
    setFixedWidth(width);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto* rows = new QWidget;
    // sync() hides the whole list through this layout's parent widget, so the layout has to stay
    // directly on the holder made here.
    m_rows = bareColumn(rows, 14);
    column->addWidget(rows);
    column->addWidget(m_divider);
    m_divider->setObjectName(u"divider"_s);
    column->addWidget(m_field);
    column->addWidget(m_picker);
    column->addWidget(m_errorLine);
    auto* buttons = bareRow();
    buttons->addStretch(1);
    m_done->setObjectName(u"Done"_s);
    m_subscribe->setObjectName(u"Subscribe"_s);
    buttons->addWidget(m_done);
    buttons->addWidget(m_subscribe);
    column->addLayout(buttons);

    connect(m_field, &TolvaTextField::textEdited, this, [this](const QString& text) {
        m_link = text;
        sync();
    });
    connect(m_field->editor(), &QLineEdit::returnPressed, this, &SubscriptionsView::subscribe);
    connect(m_picker, &CalendarPicker::chosen, this, [this](const QString& id) {
        m_calendarId = id;
        sync();
    });
    connect(m_done, &QAbstractButton::clicked, this, [this] { m_dismiss(); });
    connect(m_subscribe, &QAbstractButton::clicked, this, &SubscriptionsView::subscribe);
    // Covers Return while the focus is on another child of the sheet, where the link field does
    // not see the key.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), this);
    enter->setContext(Qt::WidgetWithChildrenShortcut);
    connect(enter, &QShortcut::activated, this, &SubscriptionsView::subscribe);
    sync();
    // Waits for the next turn of the event loop and then puts the focus into the link field, ready
    // for typing.
    QTimer::singleShot(0, this, [this] { m_field->editor()->setFocus(Qt::OtherFocusReason); });
    appear(this);
}

void SubscriptionsView::setLink(const QString& link)
{
    // The link is stored directly, so the state is right whether or not the field reports a text
    // set by code as an edit.
    m_link = link;
    m_field->setText(link);
    sync();
}

QCoro::Task<void> SubscriptionsView::appear(QPointer<SubscriptionsView> view)
{
    const ServerScope begun = view->m_scope;
    QCoro::Task<QList<CalendarInfo>> offering = offeredCalendars(begun);
    // The calendars are fetched before the subscriptions, so that the rows have their options by
    // the time they are first built. The view may be gone after the wait and is tested before use.
    const QList<CalendarInfo> calendars = co_await std::move(offering);
    if (!view)
        co_return;
    view->m_calendars = calendars;
    view->m_calendarId = Imports::defaultCalendar(begun.account(), calendars);
    view->sync();
    QCoro::Task<void> loading = load(view);
    co_await std::move(loading);
}

QCoro::Task<void> SubscriptionsView::load(QPointer<SubscriptionsView> view)
{
    if (!view || !view->canSend())
        co_return;
    const ServerScope begun = view->m_scope;
    // A count and not a flag, because the work nests and overlaps: a change reloads the list from
    // inside act(), which makes two, and another change may start before the first is done.
    ++view->m_running;
    QCoro::Task<Tried<QList<CalendarSubscription>>> call = tidiedOnEnd(begun->imports().subscriptions(begun), [view] {
        if (view)
            --view->m_running;
    });
    Tried<QList<CalendarSubscription>> list = co_await std::move(call);
    if (!view)
        co_return;
    // A failed read sets the error but leaves the last list read, and so its rows, in place.
    if (list)
        view->m_subscriptions = std::move(*list);
    else
        view->m_error = list.failure();
    // The count has to go down once for each time it went up, so for one load just one of this
    // line and the tidying closure above may run.
    --view->m_running;
    view->sync();
}

bool SubscriptionsView::canSend() const
{
    return !m_scope.ended() && m_scope.connection();
}

void SubscriptionsView::start(Change change)
{
    if (!canSend())
        return;
    // The message of an earlier attempt goes away as soon as a new change starts, not when it
    // ends.
    m_error.reset();
    sync();
    act(this, m_scope, std::move(change));
}

QCoro::Task<void> SubscriptionsView::act(QPointer<SubscriptionsView> view, ServerScope begun, Change change)
{
    ++view->m_running;
    // The inner coroutine reaches view, begun and change by reference. They live in the frame of
    // act(), which waits for it below; started without that wait, it could outlive what it refers
    // to.
    const auto acting = [&]() -> QCoro::Task<void> {
        QCoro::Task<Tried<void>> call = change(begun->imports(), begun);
        const Tried<void> changed = co_await std::move(call);
        if (view) {
            // A failed change sets the error and still goes on to read the list again and refresh.
            // A load that succeeds does not clear the error, so the message stays readable.
            if (!changed)
                view->m_error = changed.failure();
            view->sync();
            QCoro::Task<void> loading = load(view);
            co_await std::move(loading);
        }
        // Outside the test of the view, so the calendar is brought up to date even when the sheet
        // was closed during the change.
        QCoro::Task<void> refreshing = begun.run(begun->refresh());
        co_await std::move(refreshing);
    };
    QCoro::Task<void> running = tidiedOnEnd(acting(), [view] {
        if (view) {
            --view->m_running;
            view->sync();
        }
    });
    co_await std::move(running);
    if (view) {
        --view->m_running;
        view->sync();
    }
}

void SubscriptionsView::move(const CalendarSubscription& subscription, const QString& calendarId)
{
    // Choosing the calendar the subscription is already in sends nothing. The comparison uses the
    // subscription as it was when its row was built.
    if (subscription.calendarId == calendarId)
        return;
    // The id is copied because the rows, and the subscription held by the row's handler, may be
    // replaced while the request is running.
    const QString id = subscription.id;
    start([id, calendarId](
              ImportSection& imports, ServerScope begun) { return imports.moveSubscription(begun, id, calendarId); });
}

void SubscriptionsView::refreshOne(const QString& id)
{
    start([id](ImportSection& imports, ServerScope begun) { return imports.refreshSubscription(begun, id); });
}

void SubscriptionsView::remove(const QString& id)
{
    start([id](ImportSection& imports, ServerScope begun) { return imports.unsubscribe(begun, id); });
}

void SubscriptionsView::subscribe()
{
    // Return gets here without passing the button, so the two conditions that enable Subscribe are
    // tested again.
    if (!m_calendarId || trimmedBlanks(m_link).isEmpty())
        return;
    const QString link = m_link.trimmed();
    const QString calendarId = *m_calendarId;
    const QPointer<SubscriptionsView> view = this;
    start([link, calendarId, view](ImportSection& imports, ServerScope begun) {
        // The inner lambda is a coroutine and takes what it needs as parameters, which are kept in
        // its frame (imports as a reference). Captures would live in the closure, a temporary that
        // is gone after the call, and would dangle at the first wait.
        return [](ImportSection& imports, ServerScope begun, QString link, QString calendarId,
                   QPointer<SubscriptionsView> view) -> QCoro::Task<Tried<void>> {
            QCoro::Task<Tried<void>> call = imports.subscribe(begun, link, calendarId);
            Tried<void> subscribed = co_await std::move(call);
            // The field is emptied after a success only, so a link that was refused stays there to
            // be corrected.
            if (subscribed) {
                rememberFor(begun, calendarId);
                if (view)
                    view->setLink(QString());
            }
            co_return subscribed;
        }(imports, begun, link, calendarId, view);
    });
}

SESelect* SubscriptionsView::rowSelect(const QString& id) const
{
    // Gives null when there is no row for the id.
    return findChild<SESelect*>(u"calendar:"_s + id);
}

TolvaButton* SubscriptionsView::rowButton(const QString& id, const QString& title) const
{
    // Has to match the names set in buildRows(): the title "Refresh" with the id "7" looks for
    // "Refresh:7".
    return findChild<TolvaButton*>(title + u':' + id);
}

TolvaButton* SubscriptionsView::button(const QString& title) const
{
    return title == u"Done"_s ? m_done : title == u"Subscribe"_s ? m_subscribe : nullptr;
}

void SubscriptionsView::buildRows()
{
    // The options are the same for each row, so they are put together once.
    QList<SESelect::Option> options;
    for (const CalendarInfo& calendar : std::as_const(m_calendars))
        options.append({ calendar.id, calendar.summary });
    for (const CalendarSubscription& subscription : std::as_const(m_subscriptions)) {
        auto* row = new QWidget;
        auto* lines = bareColumn(row, 4);
        auto* top = bareRow();
        top->addWidget(label(subscription.title(), body(), ink(), TolvaLabel::Lines::OneCut), 1);
        // A subscription may lie in a calendar that is not among those offered, for example one
        // that is not writable. Its select then starts without a selection, as it has no option
        // for that calendar.
        const bool listed = std::any_of(m_calendars.cbegin(), m_calendars.cend(),
            [&](const CalendarInfo& calendar) { return calendar.id == subscription.calendarId; });
        auto* select
            = new SESelect(options, std::nullopt, listed ? std::optional(subscription.calendarId) : std::nullopt);
        select->setObjectName(u"calendar:"_s + subscription.id);
        // Drawn at its natural size: every calendar's name whole.
        select->setFixedWidth(select->naturalWidth());
        // The whole subscription is captured here, since move() compares its calendar with the new
        // one. The two buttons below need just the id.
        connect(select, &SESelect::changed, this, [this, subscription](const QString& id) { move(subscription, id); });
        top->addWidget(select);
        auto* refresh = new TolvaButton(u"Refresh"_s, TolvaButtonKind::secondary, true);
        refresh->setObjectName(u"Refresh:"_s + subscription.id);
        connect(refresh, &QAbstractButton::clicked, this, [this, id = subscription.id] { refreshOne(id); });
        top->addWidget(refresh);
        auto* remove = new TolvaButton(u"Remove"_s, TolvaButtonKind::secondary, true);
        remove->setObjectName(u"Remove:"_s + subscription.id);
        connect(remove, &QAbstractButton::clicked, this, [this, id = subscription.id] { this->remove(id); });
        top->addWidget(remove);
        lines->addLayout(top);
        // The address can be selected and copied.
        auto* address = new TolvaSelectableLabel(
            subscription.shownAddress(), TolvaFont::caption(), secondary(), TolvaLabel::Lines::OneCut);
        address->setObjectName(u"address:"_s + subscription.id);
        lines->addWidget(address);
        if (subscription.error)
            lines->addWidget(label(*subscription.error, TolvaFont::caption(), red()));
        m_rows->addWidget(row);
        // A child added to a parent that is already visible stays hidden until it is shown. Doing
        // it now lets the size asked for at the end of sync() count the row.
        row->show();
    }
}

void SubscriptionsView::sync()
{
    // The rows, made again when the list or the calendars changed; the old
    // ones go at the end of the turn (a row's menu may be what asked).
    if (!m_built || m_builtSubscriptions != m_subscriptions || m_builtCalendars != m_calendars) {
        // Makes the first pass build even though both lists are still empty and equal to their
        // copies.
        m_built = true;
        // The copies are what the next call compares with. Each edit of the link calls sync(), and
        // without the comparison every letter typed would replace the rows and close a menu open
        // in one.
        m_builtSubscriptions = m_subscriptions;
        m_builtCalendars = m_calendars;
        // takeAt() hands over the layout item but not the widget in it, so the two are disposed of
        // separately. It returns null once the layout is empty, which ends the loop.
        while (QLayoutItem* item = m_rows->takeAt(0)) {
            if (QWidget* old = item->widget()) {
                old->hide();
                // Without a parent the old row is out of reach of findChild() at once, so
                // rowSelect() and rowButton() cannot return a widget that is waiting for its
                // deletion.
                old->setParent(nullptr);
                old->deleteLater();
            }
            delete item;
        }
        buildRows();
    }
    // With no subscriptions the list and the divider both go, so the sheet begins with the link
    // field and has no empty gap above it.
    m_rows->parentWidget()->setVisible(!m_subscriptions.isEmpty());
    m_divider->setVisible(!m_subscriptions.isEmpty());
    m_picker->set(m_calendars, m_calendarId);
    m_errorLine->setVisible(m_error.has_value());
    m_errorLine->setText(m_error.value_or(QString()));
    // A link of nothing but blanks counts as empty. The calendar is normally set by appear(), so
    // until that has loaded the button stays disabled even with a link typed in.
    m_subscribe->setEnabled(!trimmedBlanks(m_link).isEmpty() && m_calendarId.has_value());
    // In a sheet the card frame measures the view; alone it sizes itself.
    updateGeometry();
    if (isWindow())
        adjustSize();
    Q_EMIT updated();
}
