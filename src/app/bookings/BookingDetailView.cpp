/*
 * Shows one booking, made on a booking page or for a resource, and lets the user edit its notes,
 * move, cancel or delete it, and confirm it or set its state. The widgets are built once;
 * refresh() copies the current booking, history and error into them, and read() fetches fresh
 * values at the first show. Confirming, changing state, moving and cancelling travel as a Write
 * closure through runWrite(), which sends it under a ServerScope, reads the booking again and
 * reloads the model. The coroutines hold the view by QPointer and work on copies, since the view
 * can go while they wait.
 */
#include "app/bookings/BookingDetailView.h"

#include "app/bookings/BookingRow.h"
#include "app/bookings/ClashList.h"
#include "app/when/DayField.h"
#include "app/when/TimeField.h"
#include "app/window/ViewEnvironment.h"
#include "base/BlankText.h"
#include "base/SkeletonText.h"
#include "base/TimeText.h"
#include "model/bookings/BookingsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/structures/StructuresSection.h"
#include "phrase/WhenTyping.h"
#include "records/Workspace.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/EditorCard.h"
#include "ui/controls/EditorHeader.h"
#include "ui/controls/EditorLabel.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaArea.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaOptionsDropdown.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QScopeGuard>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// A line of text that acts as a link: label font, value-label ink, underlined under the pointer.
class DetailLink : public QAbstractButton {
public:
    explicit DetailLink(const QString& text)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        // With WA_Hover the widget repaints when the pointer enters or leaves, which is what makes
        // the underline in paintEvent() come and go.
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // The size policy is fixed, so this is also the size the link gets in a layout: the
        // clickable area ends with the text instead of filling the row.
        const QFontMetrics metrics(TolvaFont::label());
        return { metrics.horizontalAdvance(text()) + 2, metrics.height() + 2 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont font = TolvaFont::label();
        font.setUnderline(underMouse());
        painter.setFont(font);
        painter.setPen(TolvaPalette::of(this).valueLabel());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

// Returns the widget and, through `layout`, its layout, so that callers can fill the column
// without a cast. The widget has no parent until the caller puts it into a layout or a row.
QWidget* detailColumn(QVBoxLayout*& layout, int spacing)
{
    auto* widget = new QWidget;
    layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

// Empties a layout and deletes its contents at once, not in a later turn, so code that looks for
// children right afterwards finds none of the old ones. takeAt(0) shifts the rest down, so the
// loop ends when nothing is left.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* inner = item->layout())
            clearLayout(inner);
        // A widget item does not own its widget, hence the separate delete above. A nested layout
        // is its own item, so this line deletes the layout itself once it has been emptied.
        delete item;
    }
}

// Empty parts are dropped before joining, so no separator stands alone: "a", "" and "b" joined
// with ", " give "a, b", and nothing but empty parts gives an empty string.
QString joined(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.isEmpty())
            kept.append(part);
    return kept.join(separator);
}

// Changes the first character and leaves the rest as it is: "moved by host" becomes "Moved by
// host". The test for empty text guards at(0), which needs at least one character.
QString firstUpper(const QString& text)
{
    return text.isEmpty() ? text : text.at(0).toUpper() + text.mid(1);
}

// Reads typed text as a time relative to `base`. Text that can't be understood gives an invalid
// QDateTime, which setNewStart() and setNewEnd() do not take over.
QDateTime typedTime(const QString& text, const QDateTime& base)
{
    const Calendar calendar;
    const std::optional<WhenTyping::TypedStart> typed = WhenTyping::start(text, base, calendar);
    return typed ? typed->start : QDateTime();
}

/// A date on a new day keeping the clock time of `time`.
QDateTime onDay(const QDateTime& day, const QDateTime& time)
{
    // Both values are turned into local time before they are split, because the date can differ
    // between zones: 23:30 UTC on the 1st is already 00:30 on the 2nd at UTC+1. Picking the 5th
    // for a start on the 3rd at 14:30 gives the 5th at 14:30.
    const QDateTime local = time.toLocalTime();
    return QDateTime(day.toLocalTime().date(), local.time());
}

} // namespace

// ---- BookingValue ----

BookingValue::BookingValue(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setFont(TolvaFont::field());
    setWordWrap(true);
    // The values include text that people typed, such as names and notes. By default QLabel
    // guesses the format and would render anything that looks like markup; here it is shown letter
    // for letter.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    applyInk();
}

void BookingValue::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) {
        // Setting the ink sends a palette change of its own: apply it once.
        const QColor ink = TolvaPalette::of(this).fieldText();
        if (palette().color(QPalette::WindowText) != ink)
            applyInk();
    }
    QLabel::changeEvent(event);
}

void BookingValue::showEvent(QShowEvent* event)
{
    applyInk();
    QLabel::showEvent(event);
}

void BookingValue::applyInk()
{
    // Starts from the present palette so that just the two text roles change and the other colours
    // stay as inherited or set.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, TolvaPalette::of(this).fieldText());
    colours.setColor(QPalette::Text, TolvaPalette::of(this).fieldText());
    setPalette(colours);
}

// ---- The view ----

BookingDetailView::BookingDetailView(ManagedBooking booking, std::function<void()> changed, QWidget* parent)
    : QScrollArea(parent)
    , m_booking(std::move(booking))
    , m_changed(std::move(changed))
    // Until the first read, the pickers start from the booking handed in, so
    // "Move" is not offered for the moment the detail opened.
    , m_newStart(m_booking.start())
    , m_newEnd(m_booking.end())
    , m_notesTarget(std::make_shared<NotesTarget>())
{
    // The target is shared with the save callback of the notes area. That area is a child widget,
    // destroyed by the base class after this object's own members, so the callback needs its own
    // copies of the booking, the scope and the change handler.
    m_notesTarget->view = this;
    m_notesTarget->booking = m_booking;
    m_notesTarget->changed = m_changed;
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // The order matters: refresh() uses the header, the rows and the sections without null checks,
    // so build() must have created them.
    build();
    refresh();
}

BookingDetailView::~BookingDetailView()
{
    // Before the children go: the notes area saves through the copies.
    m_notesTarget->alive = false;
}

// The model is remembered at the first show. Before that, it is looked up through the widget's
// surroundings at each call and may be missing, so callers test for null.
CalendarModel* BookingDetailView::model() const
{
    return m_model ? m_model.data() : ViewEnvironment::model(this);
}

void BookingDetailView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (!m_model)
        m_model = ViewEnvironment::model(this);
    // The booking is read, and changed, under the scope it was first shown in.
    if (!m_scope && m_model)
        m_scope = m_model->scope();
    // The save callback compares against this scope to tell whether the account was switched after
    // the notes were typed.
    m_notesTarget->scope = m_scope;
    // Runs for the first show only; hiding and showing the view again does not read again. The
    // model and scope above must be set first, because read() starts from them. The extra
    // refresh() fills in what needs the model, such as resource names and permissions, before the
    // answer arrives.
    if (!m_read) {
        m_read = true;
        refresh();
        read();
    }
}

// Falls back from the person's name to the reference and then to a plain word, so the header and
// the question before a delete have a text in each case.
QString BookingDetailView::title() const
{
    if (!m_booking.who().isEmpty())
        return m_booking.who();
    if (const std::optional<QString> reference = m_booking.reference())
        return *reference;
    return u"Booking"_s;
}

// Decides whether the Reschedule and Cancel sections are shown. Only a page booking with the
// status "cancelled" hides them; a resource booking counts as live in whatever state it is.
bool BookingDetailView::live() const
{
    if (const Booking* page = m_booking.page())
        return page->status != u"cancelled"_s;
    return true;
}

// What isn't known counts as allowed: without a model, without the resource or without its
// permission list the answer is true. Only a list that is there and lacks Decide gives false.
bool BookingDetailView::canDecide(const ResourceBooking& booking) const
{
    CalendarModel* on = model();
    const std::optional<Resource> resource = on ? on->workspaces().resource(booking.resourceId) : std::nullopt;
    if (!resource || !resource->permissions)
        return true;
    return resource->permissions->contains(MemberPermission::Decide);
}

QString BookingDetailView::isTelling() const
{
    return m_booking.isPage() ? u"Tell the client"_s : u"Tell whoever booked it"_s;
}

// "Decline" is for a resource booking that isn't confirmed and isn't the user's own; a missing
// `mine` counts as not their own. The same text labels the button and, with a question mark, heads
// the question in runCancel().
QString BookingDetailView::cancelTitle() const
{
    if (const ResourceBooking* resource = m_booking.resource())
        if (resource->state != BookingState::Confirmed && !resource->mine.value_or(false))
            return u"Decline"_s;
    return u"Cancel booking"_s;
}

// An invalid start, as from text that couldn't be read, is dropped and the pickers are left alone.
// A valid one also moves the base against which later typing in the start field is read.
void BookingDetailView::setNewStart(const QDateTime& start)
{
    if (!start.isValid())
        return;
    m_newStart = start;
    refreshPickers();
}

void BookingDetailView::setNewEnd(const QDateTime& end)
{
    // Only moments from the new start on.
    if (end.isValid() && end >= m_newStart)
        m_newEnd = end;
    // Runs for a refused end too, so the field goes back to the end that is kept. With a start of
    // 10:00 and an end of 11:00, an end of 09:30 is refused and 11:00 is shown again; 10:00 itself
    // is accepted.
    refreshPickers();
}

// The member is the value that counts: cancelIt() and deleteIt() both pass it on. The switch is
// only set to match.
void BookingDetailView::setTell(bool tell)
{
    m_tell = tell;
    if (m_tellSwitch)
        m_tellSwitch->setOn(tell);
}

void BookingDetailView::setReason(const QString& reason)
{
    m_reason = reason;
    if (m_reasonField)
        m_reasonField->setText(reason);
}

// Disabling the content widget disables everything in it, the back button included, so no second
// action can be started from the view meanwhile. This is a plain flag and not a count: the first
// setBusy(false) frees the view.
void BookingDetailView::setBusy(bool busy)
{
    m_busy = busy;
    m_content->setEnabled(!busy);
}

QWidget* BookingDetailView::row(const QString& label, QWidget* field)
{
    return new EditorRow(label, std::nullopt, false, field);
}

void BookingDetailView::build()
{
    QVBoxLayout* stack = buildColumn();
    stack->addLayout(buildBackRow());
    stack->addWidget(buildHeader());
    auto* card = new EditorCard(true);
    card->addWidget(buildFactRows());
    card->addWidget(buildNotes());
    card->addWidget(buildReschedule());
    card->addWidget(buildCancel());
    card->addWidget(buildHistory());
    stack->addWidget(card);
    stack->addWidget(buildErrorLine());
    stack->addStretch(1);
    // The content gets its layout and children before it is handed over, as QScrollArea takes its
    // size from them. The scroll area owns the widget from here on.
    setWidget(m_content);
    // Must come after setWidget(), which turns autoFillBackground on for the widget it is given;
    // set earlier, it would be undone and the content would paint its own background.
    m_content->setAutoFillBackground(false);
}

QVBoxLayout* BookingDetailView::buildColumn()
{
    m_content = new QWidget;
    auto* centring = new QHBoxLayout(m_content);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* centred = new QWidget;
    // The side margins take 32 of this width, leaving at most 596 for the content. In a wider view
    // the layout centres the column, since only a vertical alignment is given.
    centred->setMaximumWidth(628);
    centring->addWidget(centred, 1, Qt::AlignTop);
    auto* stack = new QVBoxLayout(centred);
    stack->setContentsMargins(16, 0, 16, 24);
    stack->setSpacing(8);
    return stack;
}

QLayout* BookingDetailView::buildBackRow()
{
    auto* back = new TolvaIconButton(u"arrow.left"_s, u"Bookings"_s);
    m_back = back;
    // The button closes nothing itself; it emits dismissed() and leaves the rest to whoever is
    // connected, just as a successful delete does.
    connect(back, &QAbstractButton::clicked, this, &BookingDetailView::dismissed);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(back);
    line->addStretch(1);
    return line;
}

QWidget* BookingDetailView::buildHeader()
{
    // Only a page booking gets a delete button; deleteIt() makes the same check.
    if (m_booking.isPage()) {
        m_delete = new TolvaIconButton(u"trash"_s, u"Delete"_s);
        connect(m_delete, &QAbstractButton::clicked, this, &BookingDetailView::deleteIt);
    }
    m_header = new EditorHeader(title(), m_delete);
    return m_header;
}

// There are two layers of rows. Reference, When and State live as long as the view and just get
// new text; the rows inside m_facts depend on what the booking holds and are torn down and rebuilt
// by refreshFacts().
QWidget* BookingDetailView::buildFactRows()
{
    QVBoxLayout* rowsLayout = nullptr;
    QWidget* rows = detailColumn(rowsLayout, 15);
    m_rows = rowsLayout;
    m_reference = new BookingValue({});
    // Monospaced digits, from the system's fixed-pitch face.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(TolvaFont::field().pixelSize());
    m_reference->setFont(digits);
    m_referenceRow = row(u"Reference"_s, m_reference);
    m_rows->addWidget(m_referenceRow);
    m_when = new BookingValue({});
    m_rows->addWidget(row(u"When"_s, m_when));
    m_rows->addWidget(row(u"State"_s, buildStateField()));
    QVBoxLayout* factsLayout = nullptr;
    m_facts = detailColumn(factsLayout, 15);
    m_rows->addWidget(m_facts);
    return rows;
}

QWidget* BookingDetailView::buildStateField()
{
    auto* state = new QWidget;
    auto* stateRow = new QHBoxLayout(state);
    stateRow->setContentsMargins(0, 0, 0, 0);
    stateRow->setSpacing(8);
    // The kind of booking decides which widgets exist: status text and Confirm button for a page
    // booking, state menu for a resource booking. refresh() relies on this without null checks, so
    // the kind must not change after build(). read() keeps to that, as it asks for the same kind
    // again.
    if (m_booking.isPage()) {
        m_status = new BookingValue({});
        m_status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        m_confirm = new TolvaButton(u"Confirm"_s, TolvaButtonKind::secondary, true);
        connect(m_confirm, &QAbstractButton::clicked, this, &BookingDetailView::confirm);
        stateRow->addWidget(m_status);
        stateRow->addWidget(m_confirm);
        stateRow->addStretch(1);
    } else {
        QList<TolvaOptionsDropdown::Option> options;
        // The option's id is the state's own string. chooseState() turns it back into a state and
        // refresh() selects by it, so both must use toString() and its inverse.
        for (const BookingState value : bookingState::allCases())
            options.append({ toString(value), bookingState::title(value) });
        m_stateMenu = new TolvaOptionsDropdown(options, std::nullopt);
        m_stateMenu->setMaximumWidth(200);
        connect(m_stateMenu, &TolvaOptionsDropdown::chosen, this, &BookingDetailView::chooseState);
        stateRow->addWidget(m_stateMenu);
        stateRow->addStretch(1);
    }
    return state;
}

QWidget* BookingDetailView::buildNotes()
{
    // Saved when the user leaves the area.
    auto* section = new EditorSection(u"Notes"_s);
    m_notes = new TolvaArea({}, notesSave());
    controlaccessibility::labelWithin(m_notes, u"Notes"_s);
    section->addWidget(m_notes);
    return section;
}

QWidget* BookingDetailView::buildReschedule()
{
    m_moveSection = new EditorSection(u"Reschedule"_s);
    const Calendar calendar;
    const auto timeField = [this, calendar](const QDateTime& time, bool end) {
        TimeField::Reading reading = [time, calendar](const QString& text) -> std::optional<QDateTime> {
            const QDateTime typed = typedTime(text, time);
            return typed.isValid() ? std::optional(typed) : std::nullopt;
        };
        // The fields keep these callbacks, so they hold the view weakly and do nothing once it has
        // gone.
        QPointer<BookingDetailView> self(this);
        TimeField::Read read = [self, end](const QString& text) {
            if (!self)
                return;
            // The base is fetched from the view when the text is read, so the typing counts from
            // the start or end chosen last, not from the one the field was built with.
            const QDateTime base = end ? self->m_newEnd : self->m_newStart;
            const QDateTime typed = typedTime(text, base);
            end ? self->setNewEnd(typed) : self->setNewStart(typed);
        };
        TimeField::Pick pick = [self, end](const QDateTime& picked) {
            if (self)
                end ? self->setNewEnd(picked) : self->setNewStart(picked);
        };
        return new TimeField(time, TimeField::quarters(time, calendar), std::nullopt, calendar, std::move(reading),
            std::move(read), std::move(pick));
    };
    const auto pickers = [](DayField* day, TimeField* time) {
        auto* box = new QWidget;
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(day);
        line->addWidget(time);
        line->addStretch(1);
        return box;
    };
    QPointer<BookingDetailView> guard(this);
    m_startDay = new DayField(m_newStart, { m_newStart, m_newStart }, calendar, [guard](const QDateTime& day) {
        if (guard)
            guard->setNewStart(onDay(day, guard->m_newStart));
    });
    m_startTime = timeField(m_newStart, false);
    m_moveSection->addWidget(row(u"Starts"_s, pickers(m_startDay, m_startTime)));
    // A page booking offers no end to pick, in keeping with reschedule(), which sends just its new
    // start. The end widgets exist for resource bookings only, so refreshPickers() tests for them.
    if (!m_booking.isPage()) {
        m_endDay = new DayField(m_newEnd, { m_newEnd, m_newEnd }, calendar, [guard](const QDateTime& day) {
            if (guard)
                guard->setNewEnd(onDay(day, guard->m_newEnd));
        });
        m_endTime = timeField(m_newEnd, true);
        m_moveSection->addWidget(row(u"Ends"_s, pickers(m_endDay, m_endTime)));
    }
    m_move = new TolvaButton(u"Move"_s, TolvaButtonKind::secondary, true);
    connect(m_move, &QAbstractButton::clicked, this, &BookingDetailView::reschedule);
    auto* moveLine = new QHBoxLayout;
    moveLine->addWidget(m_move);
    moveLine->addStretch(1);
    auto* moveBox = new QWidget;
    moveBox->setLayout(moveLine);
    moveLine->setContentsMargins(0, 0, 0, 0);
    m_moveSection->addWidget(moveBox);
    return m_moveSection;
}

QWidget* BookingDetailView::buildCancel()
{
    m_cancelSection = new EditorSection(u"Cancel"_s);
    auto* tellBox = new QWidget;
    auto* tellLine = new QHBoxLayout(tellBox);
    tellLine->setContentsMargins(0, 0, 0, 0);
    auto* tellLabel = new EditorLabel(isTelling());
    m_tellLabel = tellLabel->label();
    m_tellSwitch = new TolvaSwitch(m_tell);
    m_tellSwitch->setAccessibleName(isTelling());
    connect(m_tellSwitch, &TolvaSwitch::toggledByUser, this, [this](bool on) { m_tell = on; });
    tellLine->addWidget(tellLabel);
    tellLine->addStretch(1);
    tellLine->addSpacing(8);
    tellLine->addWidget(m_tellSwitch);
    m_cancelSection->addWidget(tellBox);
    m_reasonField = new TolvaTextField(u"Reason"_s);
    // The reason is kept as typed, blanks included; cancelIt() trims a copy when it is used.
    connect(m_reasonField, &TolvaTextField::textEdited, this, [this](const QString& text) { m_reason = text; });
    m_cancelSection->addWidget(m_reasonField);
    m_cancel = new TolvaButton(cancelTitle(), TolvaButtonKind::destructive, true);
    connect(m_cancel, &QAbstractButton::clicked, this, &BookingDetailView::cancelIt);
    auto* cancelLine = new QHBoxLayout;
    cancelLine->setContentsMargins(0, 0, 0, 0);
    cancelLine->addWidget(m_cancel);
    cancelLine->addStretch(1);
    auto* cancelBox = new QWidget;
    cancelBox->setLayout(cancelLine);
    m_cancelSection->addWidget(cancelBox);
    return m_cancelSection;
}

QWidget* BookingDetailView::buildHistory()
{
    auto* section = new EditorSection(u"History"_s);
    QVBoxLayout* historyLayout = nullptr;
    m_historyBox = detailColumn(historyLayout, 8);
    section->addWidget(m_historyBox);
    return section;
}

QWidget* BookingDetailView::buildErrorLine()
{
    m_errorLine = new TolvaLabel(
        {}, TolvaFont::label(), [](const TolvaPalette& palette) { return dangerText(palette.dark()); },
        TolvaLabel::Lines::Wrapped);
    m_errorLine->hide();
    return m_errorLine;
}

void BookingDetailView::refresh()
{
    // The notes callback saves to the booking held in the target, so this copy must follow
    // m_booking whenever that is replaced.
    m_notesTarget->booking = m_booking;
    m_header->titleLabel()->setText(title());
    const std::optional<QString> reference = m_booking.reference();
    m_referenceRow->setVisible(reference.has_value());
    m_reference->setText(reference.value_or(QString()));
    // Only the start's date, also when the end falls on another day.
    m_when->setText(
        skeletonText(m_booking.start(), "EEEEdMMMMy") + u", "_s + timeSpanText(m_booking.start(), m_booking.end()));
    if (const Booking* page = m_booking.page()) {
        m_status->setText(BookingRow::capitalised(page->status));
        m_confirm->setVisible(page->status == u"pending"_s);
        m_notes->setValue(page->hostNotes.value_or(QString()));
    } else {
        // A booking is either a page booking or a resource booking, so with no page the resource
        // is there and can be dereferenced. Several methods here rely on this.
        const ResourceBooking& resource = *m_booking.resource();
        m_stateMenu->setSelected(toString(resource.state));
        // The menu is enabled for someone who may decide, and for the user's own booking while it
        // is confirmed. Without the Decide permission, an own booking that is still waiting
        // therefore shows its state but can't be changed here.
        m_stateMenu->setDisabled(
            !(canDecide(resource) || (resource.mine.value_or(false) && resource.state == BookingState::Confirmed)));
        m_notes->setValue(resource.notes.value_or(QString()));
    }
    m_moveSection->setVisible(live());
    m_cancelSection->setVisible(live());
    // The title depends on the state: once a read finds someone else's waiting booking confirmed,
    // "Decline" turns into "Cancel booking".
    m_cancel->setText(cancelTitle());
    m_tellLabel->setText(isTelling());
    m_tellSwitch->setAccessibleName(isTelling());
    refreshFacts();
    refreshHistory();
    refreshPickers();
    m_errorLine->setText(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error.has_value());
}

void BookingDetailView::refreshPickers()
{
    const Calendar calendar;
    if (m_startDay) {
        m_startDay->setDay(m_newStart, { m_newStart, m_newStart }, calendar);
        m_startTime->setTime(m_newStart, TimeField::quarters(m_newStart, calendar), std::nullopt, calendar);
    }
    if (m_endDay) {
        m_endDay->setDay(m_newEnd, { m_newEnd, m_newEnd }, calendar);
        m_endTime->setTime(m_newEnd, TimeField::quarters(m_newEnd, calendar), m_newStart, calendar);
    }
    // Move is enabled only while the chosen times differ from the booking's. For a booking from
    // 10:00 to 11:00, choosing 10:15 as the start enables it and going back to 10:00 disables it.
    // read() resets both times, which disables it again.
    if (m_move)
        m_move->setEnabled(!(m_newStart == m_booking.start() && m_newEnd == m_booking.end()));
}

void BookingDetailView::refreshFacts()
{
    QLayout* layout = m_facts->layout();
    // The clash list keeps its run when its ids stay.
    if (m_clashes)
        m_clashes->setParent(nullptr);
    // The clash list was taken out of its row just above, so it isn't deleted here along with that
    // row. Further down it goes into a new row or is deleted.
    clearLayout(layout);
    // The link was among the widgets just deleted; it is set again below only if the booking still
    // has an address that may be opened.
    m_link = nullptr;
    CalendarModel* on = model();
    const auto add = [&](const QString& label, QWidget* field) { layout->addWidget(row(label, field)); };
    if (const Booking* page = m_booking.page()) {
        const Booking::Person& customer = page->customer;
        add(u"Client"_s,
            new BookingValue(joined(
                { customer.name, customer.email.value_or(QString()), customer.phone.value_or(QString()) }, u" · "_s)));
        if (page->attendees && !page->attendees->isEmpty()) {
            QStringList names;
            for (const Booking::Person& person : *page->attendees)
                names.append(person.name);
            add(u"With"_s, new BookingValue(names.join(u", "_s)));
        }
        // The title sent with the booking wins; without one, the name is looked up by the booking
        // type's id. If neither is there, the row stays with an empty value.
        QString pageName;
        if (page->pageTitle)
            pageName = *page->pageTitle;
        else if (on) {
            if (const std::optional<Structure> structure = on->structures().structure(page->bookingTypeId))
                pageName = structure->name;
        }
        add(u"Page"_s, new BookingValue(pageName));
        if (page->notes && !page->notes->isEmpty())
            add(u"Their notes"_s, new BookingValue(*page->notes));
        // Filled only by an answer in read(), so this row is missing until then.
        if (!m_made.isEmpty()) {
            auto* lines = new QWidget;
            auto* stack = new QVBoxLayout(lines);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(4);
            for (const ResourceBooking& made : std::as_const(m_made)) {
                const std::optional<Resource> resource = on ? on->workspaces().resource(made.resourceId) : std::nullopt;
                stack->addWidget(new BookingValue((resource ? resource->name : QString()) + u" · "_s
                    + made.reference.value_or(QString()) + u" · "_s + bookingState::title(made.state)));
            }
            add(u"Resources"_s, lines);
        }
        // Only an address the desktop may open: https, or http on this computer.
        if (page->manageUrl) {
            // In strict mode QUrl doesn't repair a malformed address but calls it invalid, and
            // then no link is added.
            const QUrl address(*page->manageUrl, QUrl::StrictMode);
            if (address.isValid() && CalendarModel::openable(address)) {
                auto* link = new DetailLink(u"Client’s page"_s);
                // The model is held weakly and the address by value, so a click needs neither the
                // booking as it was nor a model that is still there.
                QPointer<CalendarModel> guarded(on);
                connect(link, &QAbstractButton::clicked, this, [guarded, address] {
                    if (guarded)
                        guarded->openAddress(address);
                });
                m_link = link;
                layout->addWidget(link);
            }
        }
    } else {
        const ResourceBooking& resource = *m_booking.resource();
        const std::optional<Resource> known = on ? on->workspaces().resource(resource.resourceId) : std::nullopt;
        add(u"Resource"_s, new BookingValue(known ? known->name : QString()));
        if (resource.who && !resource.who->isEmpty())
            add(u"Who"_s, new BookingValue(*resource.who));
        if (resource.clashes && !resource.clashes->isEmpty()) {
            if (!m_clashes)
                m_clashes = new ClashList(resource.resourceId, *resource.clashes);
            else
                m_clashes->setIds(*resource.clashes);
            add(u"Clashes with"_s, m_clashes);
        } else if (m_clashes) {
            // The list was detached at the top and belongs to no parent or layout now, so nothing
            // else would delete it. Clearing the pointer makes a later refresh with clashes create
            // a new one.
            delete m_clashes;
            m_clashes = nullptr;
        }
    }
}

void BookingDetailView::refreshHistory()
{
    QLayout* layout = m_historyBox->layout();
    clearLayout(layout);
    const auto line = [](const QString& text, TolvaLabel::Ink ink) {
        return new TolvaLabel(text, TolvaFont::label(), std::move(ink), TolvaLabel::Lines::Wrapped);
    };
    // "None" also stands here before the first answer, since an unread history and an empty one
    // are the same list.
    if (m_history.isEmpty()) {
        layout->addWidget(line(u"None"_s, [](const TolvaPalette& p) { return p.label(); }));
        return;
    }
    // Each entry becomes two lines: an action "moved" by "Host" gives "Moved · Host", and below it
    // the moment, followed by the detail if there is one.
    for (const BookingHistoryEntry& entry : std::as_const(m_history)) {
        QVBoxLayout* pair = nullptr;
        QWidget* box = detailColumn(pair, 2);
        pair->addWidget(
            line(firstUpper(entry.action) + u" · "_s + entry.by, [](const TolvaPalette& p) { return p.valueLabel(); }));
        QString second = dayAndTimeText(entry.at, "dMMM");
        if (entry.detail)
            second += u" · "_s + *entry.detail;
        pair->addWidget(line(second, [](const TolvaPalette& p) { return p.label(); }));
        layout->addWidget(box);
    }
}

// Reads the labels and values back from the widgets themselves, so the result is what is on
// display and not what the booking holds. A link has a label and an empty value.
QList<std::pair<QString, QString>> BookingDetailView::rows() const
{
    QList<std::pair<QString, QString>> shown;
    const auto collect = [&](QLayout* layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* widget = layout->itemAt(i)->widget();
            // A row just added shows in the next turn; only one hidden on purpose is left out.
            if (!widget || (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                continue;
            if (auto* link = qobject_cast<QAbstractButton*>(widget)) {
                shown.append({ link->text(), {} });
                continue;
            }
            auto* editorRow = qobject_cast<EditorRow*>(widget);
            if (!editorRow)
                continue;
            QStringList values;
            for (QLabel* value : editorRow->field()->findChildren<QLabel*>())
                values.append(value->text());
            // findChildren() returns descendants only, so a field that is itself a label, like
            // BookingValue, has to be added here. A field with several labels, like the list under
            // Resources, gives their texts joined by line breaks.
            if (auto* value = qobject_cast<QLabel*>(editorRow->field()))
                values.prepend(value->text());
            shown.append({ editorRow->label()->label()->text(), values.join(u'\n') });
        }
    };
    // m_facts is a widget in m_rows but not an EditorRow, so the first pass steps over it; the
    // second pass goes through the rows inside it.
    collect(m_rows);
    collect(m_facts->layout());
    return shown;
}

// Gives two lines per entry, so three entries make six, and the single line "None" when there is
// no history.
QStringList BookingDetailView::historyLines() const
{
    QStringList lines;
    for (TolvaLabel* label : m_historyBox->findChildren<TolvaLabel*>())
        lines.append(label->text());
    return lines;
}

QCoro::Task<void> BookingDetailView::read()
{
    const ServerScope begun = scope();
    if (begun.ended() || !begun.connection())
        co_return;
    const QPointer<BookingDetailView> self(this);
    // A copy in the coroutine's own frame: m_booking can be replaced while the call waits, and
    // `page` and `resource` below must keep pointing at something that stays.
    const ManagedBooking asked = m_booking;
    BookingsSection& bookings = begun->bookings();
    std::optional<QString> failure;
    if (const Booking* page = asked.page()) {
        auto call = bookings.readPageBooking(begun, page->id);
        const auto detail = co_await std::move(call);
        if (!self)
            co_return;
        if (detail) {
            // An answer for another booking than the one shown now is dropped.
            if (m_booking.id() != asked.id())
                co_return;
            m_booking = ManagedBooking(detail->booking);
            m_history = detail->history;
            m_made = detail->resourceBookings;
        } else {
            failure = detail.failure();
        }
    } else {
        const ResourceBooking& resource = *asked.resource();
        // The request needs the resource's id as well as the booking's. Without it the read ends
        // quietly, and the booking handed in stays on display.
        if (!resource.resourceId)
            co_return;
        auto call = bookings.readResourceBooking(begun, resource.id, *resource.resourceId);
        const auto detail = co_await std::move(call);
        if (!self)
            co_return;
        if (detail) {
            if (m_booking.id() != asked.id())
                co_return;
            m_booking = ManagedBooking(detail->booking);
            m_history = detail->history;
        } else {
            failure = detail.failure();
        }
    }
    // After a failure the old booking, history and chosen times stay and only the error is added.
    if (failure) {
        m_error = failure;
    } else {
        // The pickers go back to the booking's own times, so a move that was refused doesn't
        // linger in them. m_error is left as it is: runWrite() sets it before it reads again, and
        // the refusal must still be visible after a successful read.
        m_newStart = m_booking.start();
        m_newEnd = m_booking.end();
    }
    refresh();
}

// ---- Actions ----

ServerScope BookingDetailView::scope() const
{
    // Once shown, the view keeps its scope. After a switch of account its actions still ask that
    // ended scope, and canSend() turns them down instead of sending them under the new account.
    return m_scope ? *m_scope : ServerScope::of(model());
}

bool BookingDetailView::canSend(const ServerScope& scope)
{
    return !scope.ended() && scope.connection();
}

void BookingDetailView::write(Write write)
{
    const ServerScope begun = scope();
    if (!canSend(begun))
        return;
    // Set here because runWrite() only clears the flag. The task it returns is not awaited: a
    // QCoro coroutine starts at once and runs on after its Task object is gone. The change handler
    // is passed as a copy, so it can be called even if the view goes meanwhile.
    setBusy(true);
    runWrite(QPointer<BookingDetailView>(this), begun, std::move(write), m_changed);
}

QCoro::Task<void> BookingDetailView::runWrite(
    QPointer<BookingDetailView> view, ServerScope begun, Write write, std::function<void()> changed)
{
    {
        // The view is free again once the change and its re-read are done,
        // and also when the scope ended meanwhile: then `ScopeEnded` goes on
        // up and nothing below runs.
        const auto freed = qScopeGuard([view] {
            if (view)
                view->setBusy(false);
        });
        begun.check();
        QCoro::Task<Tried<void>> call = write(begun->bookings(), begun);
        const Tried<void> outcome = co_await std::move(call);
        // The write was finished on its own server and a refusal told to the
        // booking's account, which reads its bookings anew when shown again;
        // what is shown now is another account's.
        if (begun.ended())
            co_return;
        // The view is null when notes are saved after it closed, and may also have gone during the
        // wait. The refresh shows the refusal, or clears an earlier one, before the read starts;
        // the read is awaited inside this block so that the content stays disabled until it is
        // done.
        if (view) {
            view->m_error = outcome ? std::nullopt : std::optional<QString>(outcome.failure());
            view->refresh();
            QCoro::Task<void> reading = view->read();
            co_await std::move(reading);
        }
    }
    // Reached after a refused change as well as after an accepted one: the outcome only decides
    // m_error. The handler and the model's reload don't depend on the view.
    if (changed)
        changed();
    if (CalendarModel* model = begun.model()) {
        QCoro::Task<void> reloading = begun.run(model->reload());
        co_await std::move(reloading);
    }
}

void BookingDetailView::confirm()
{
    const Booking* page = m_booking.page();
    if (!page)
        return;
    // The closure keeps a copy of the id, because `page` points into m_booking, which read()
    // replaces.
    const QString id = page->id;
    write([id](BookingsSection& bookings, ServerScope begun) { return bookings.confirmPageBooking(begun, id); });
}

void BookingDetailView::chooseState(const QString& id)
{
    const ResourceBooking* resource = m_booking.resource();
    const std::optional<BookingState> state = bookingStateFromString(id);
    // Choosing the state the booking already has sends nothing, and neither does an id that names
    // no state. If a change is refused, the refresh in runWrite() puts the menu back to the
    // booking's real state.
    if (!resource || !state || *state == resource->state || !resource->resourceId)
        return;
    const QString booking = resource->id;
    const QString of = *resource->resourceId;
    // The patch names just the field that changes, so notes or times edited elsewhere are not
    // written back with old values.
    const QJsonObject fields { { u"state"_s, id } };
    write([booking, of, fields](BookingsSection& bookings, ServerScope begun) {
        return bookings.patchResourceBooking(begun, booking, of, fields);
    });
}

std::function<void(const QString&)> BookingDetailView::notesSave()
{
    // Runs while the view is there, or after it went (notes typed just before
    // the screen closed): then the save goes on with the copies it holds,
    // under the scope the booking was read in, or on its server once that
    // scope ended.
    std::shared_ptr<NotesTarget> target = m_notesTarget;
    // The cases are tried in this order: the scope has ended but its connection is there, so the
    // text goes straight to that account's server; the view is alive, so it saves as usual; the
    // view has gone but the scope still holds, so runWrite() does it without a view.
    return [target](const QString& text) {
        // Notes typed before a switch, whose edit the switch ended (the view
        // left or hidden), are the account's: sent once to its server with
        // its key, a refusal told when it is shown again.
        if (target->scope && target->scope->ended() && target->scope->connection()) {
            // The same text is sent once, however often the area hands it over; a text that
            // differs from the last one goes out again. It is noted before sending, so a second
            // call can't slip in between.
            if (target->sentOnItsServer == text)
                return;
            target->sentOnItsServer = text;
            CalendarModel* owner = target->scope->owner();
            // There may be no write, when a resource booking lacks its resource's id. The task is
            // not awaited, as nothing here waits for the outcome.
            if (std::optional<Write> write = notesWrite(target->booking, text); write && owner)
                (*write)(owner->bookings(), *target->scope);
            return;
        }
        // The pointer alone is not enough: while the view is being destroyed its children can
        // still save, and `alive` is already false by then.
        if (target->view && target->alive) {
            target->view->saveNotes(text);
            return;
        }
        if (!target->scope || !canSend(*target->scope))
            return;
        if (std::optional<Write> write = notesWrite(target->booking, text))
            runWrite(nullptr, *target->scope, std::move(*write), target->changed);
    };
}

// Builds the request from its arguments alone, without touching a view, so that it also serves
// after the view has gone. The text is passed on as it is, empty included. A resource booking
// without a resource id gives no write.
std::optional<BookingDetailView::Write> BookingDetailView::notesWrite(
    const ManagedBooking& booking, const QString& text)
{
    if (const Booking* page = booking.page()) {
        const QString id = page->id;
        return
            [id, text](BookingsSection& bookings, ServerScope begun) { return bookings.setPageNotes(begun, id, text); };
    }
    const ResourceBooking& resource = *booking.resource();
    if (!resource.resourceId)
        return std::nullopt;
    const QString id = resource.id;
    const QString of = *resource.resourceId;
    const QJsonObject fields { { u"notes"_s, text } };
    return [id, of, fields](BookingsSection& bookings, ServerScope begun) {
        return bookings.patchResourceBooking(begun, id, of, fields);
    };
}

// Goes through write(), so saving notes disables the content for the time being and reads the
// booking again, like the other changes.
void BookingDetailView::saveNotes(const QString& text)
{
    if (std::optional<Write> save = notesWrite(m_booking, text))
        write(std::move(*save));
}

void BookingDetailView::reschedule()
{
    // Copied first, because the read that follows the write sets both members back to the
    // booking's times.
    const QDateTime start = m_newStart;
    const QDateTime end = m_newEnd;
    if (const Booking* page = m_booking.page()) {
        const QString id = page->id;
        write([id, start](
                  BookingsSection& bookings, ServerScope begun) { return bookings.movePageBooking(begun, id, start); });
        return;
    }
    const ResourceBooking& resource = *m_booking.resource();
    if (!resource.resourceId)
        return;
    const QString id = resource.id;
    const QString of = *resource.resourceId;
    // Both ends are sent even if one was changed: a booking from 10:00 to 11:00 whose start moves
    // to 10:15 sends 10:15 and 11:00.
    const QJsonObject fields { { u"start"_s, isoText(start) }, { u"end"_s, isoText(end) } };
    write([id, of, fields](BookingsSection& bookings, ServerScope begun) {
        return bookings.patchResourceBooking(begun, id, of, fields);
    });
}

void BookingDetailView::cancelIt()
{
    // Without a connection nothing can be cancelled: no question either.
    const ServerScope begun = scope();
    if (!canSend(begun))
        return;
    // White space other than line breaks is trimmed from both ends.
    const QString reason = trimmedBlanks(m_reason, Blanks::Unicode);
    // The booking, title, switch and reason go along as copies, so the answer applies to what the
    // question was about even if the view changes while it is open.
    runCancel(QPointer<BookingDetailView>(this), begun, m_booking, cancelTitle(), m_tell, reason);
}

QCoro::Task<void> BookingDetailView::runCancel(QPointer<BookingDetailView> view, ServerScope begun,
    ManagedBooking booking, QString title, bool notify, QString reason)
{
    // Without a place to ask, nothing is cancelled: the change is never sent unconfirmed.
    Questions* questions = begun.questions();
    if (!questions)
        co_return;
    // The answer is the button's index, so this order matters: 0 keeps the booking and 1 carries
    // on. A different order needs a different test below.
    QList<ModalButton> buttons { ModalButton(u"Cancel"_s), ModalButton(title, ModalButtonKind::primary, true) };
    const std::optional<QString> message = notify ? std::nullopt : std::optional<QString>(u"They won’t be told."_s);
    // Named: GCC 12 destroys a temporary inside the await twice.
    const QString heading = title + u"?"_s;
    const std::optional<QString> subtitle;
    auto asking = questions->ask(heading, subtitle, message, true, buttons);
    const std::optional<int> answer = co_await asking;
    // An empty optional compares unequal to 1, so closing the question without choosing counts as
    // no. If the view went while the question was open, the cancellation is dropped as well.
    if (answer != 1 || !view)
        co_return;
    Write cancel;
    if (const Booking* page = booking.page()) {
        const QString id = page->id;
        cancel = [id, notify, reason](BookingsSection& bookings, ServerScope begun) {
            return bookings.cancelPageBooking(begun, id, notify, reason);
        };
    } else {
        const ResourceBooking& resource = *booking.resource();
        if (!resource.resourceId)
            co_return;
        const QString id = resource.id;
        const QString of = *resource.resourceId;
        cancel = [id, of, notify, reason](BookingsSection& bookings, ServerScope begun) {
            return bookings.cancelResourceBooking(begun, id, of, notify, reason);
        };
    }
    // Only now, after the answer, is the view disabled; runWrite() frees it again.
    view->setBusy(true);
    QCoro::Task<void> writing = runWrite(view, begun, std::move(cancel), view->m_changed);
    co_await std::move(writing);
}

void BookingDetailView::deleteIt()
{
    const Booking* page = m_booking.page();
    const ServerScope begun = scope();
    if (!page || !canSend(begun))
        return;
    runDelete(QPointer<BookingDetailView>(this), begun, page->id, title(), m_tell);
}

QCoro::Task<void> BookingDetailView::runDelete(
    QPointer<BookingDetailView> view, ServerScope begun, QString id, QString title, bool notify)
{
    Questions* questions = begun.questions();
    if (!questions)
        co_return;
    QList<ModalButton> buttons { ModalButton(u"Cancel"_s), ModalButton(u"Delete"_s, ModalButtonKind::destructive) };
    // The booking's title under the question, and nothing more. Named:
    // GCC 12 destroys a temporary inside the await twice.
    const QString heading = u"Delete Booking?"_s;
    const std::optional<QString> subtitle = u"“"_s + title + u"”"_s;
    const std::optional<QString> message;
    auto asking = questions->ask(heading, subtitle, message, true, buttons);
    const std::optional<int> answer = co_await asking;
    if (answer != 1 || !view)
        co_return;
    view->setBusy(true);
    // Copied before the wait, as the view that holds it may be gone when the answer comes.
    const std::function<void()> changed = view->m_changed;
    // Optional, so that it can be declared out here and filled inside the block: the block's end
    // frees the view, and the outcome is still needed afterwards.
    std::optional<Tried<void>> outcome;
    {
        // The view is free again once the answer is in.
        const auto freed = qScopeGuard([view] {
            if (view)
                view->setBusy(false);
        });
        QCoro::Task<Tried<void>> call = begun->bookings().deletePageBooking(begun, id, notify);
        outcome.emplace(co_await std::move(call));
    }
    // Deleted on its own server, a refusal told to the booking's account;
    // what is shown now is another account's.
    if (begun.ended())
        co_return;
    // A refused delete leaves the view open with the error and stops here, so unlike in runWrite()
    // neither the change handler nor the reload runs.
    if (!*outcome) {
        if (view) {
            view->m_error = outcome->failure();
            view->refresh();
        }
        co_return;
    }
    if (changed)
        changed();
    // Tested again because the handler just called may have closed the view.
    if (view)
        Q_EMIT view->dismissed();
    // Uses the scope and not the view, since whoever receives dismissed() may have deleted it.
    if (CalendarModel* model = begun.model()) {
        QCoro::Task<void> reloading = begun.run(model->reload());
        co_await std::move(reloading);
    }
}
