// The owner's booking form.
#include "app/panel/BookingView.h"

#include "base/BlankText.h"
#include "base/SkeletonText.h"

#include "app/panel/CardRow.h"
#include "app/panel/EventPanel.h"
#include "app/panel/PanelGrabStrip.h"
#include "app/panel/PanelIconButton.h"
#include "app/panel/PlainTextButton.h"
#include "base/TimeText.h"
#include "model/bookings/BookingsSection.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/structures/StructuresSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/PanelGrab.h"
#include "ui/controls/TextLines.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/settings/SESelect.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroTask>

using namespace Qt::StringLiterals;

namespace {

/// The form's hairline between its title, its rows and its buttons.
class BookingFormRule : public QWidget {
public:
    explicit BookingFormRule(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(u"rule"_s);
        setFixedHeight(1);
    }

protected:
    // The colour is looked up at each paint, so the line needs no update of its own when the
    // scheme changes.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), TolvaPalette::of(this).divider()); }
};

} // namespace

// The build order matters: the row builders make the controls, connectControls() wires them, and
// sync() comes last because it writes to nearly every one of them. From then on the model's
// changes drive the form, and the form's controls write back to the model.
BookingView::BookingView(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
{
    setObjectName(u"bookingForm"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The header row is the panel's handle; its close button is not.
    QWidget* header = headerRow();
    outer->addWidget(new PanelGrabStrip(header, this));

    auto* body = new QWidget(this);
    outer->addWidget(body);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(14, 12, 14, 14);
    layout->setSpacing(12);
    addTitleLine(layout);
    layout->addWidget(new BookingFormRule(this));
    addRows(layout);
    addButtons(layout);

    connectControls();
    // Two fields matter here: the booking itself, and the overview, whose brand decides whether
    // "Myself" is offered. The connection ends with the form, as `this` is its context.
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.has(CalendarModel::Field::OwnBooking) || changes.has(CalendarModel::Field::Overview))
            sync();
    });
    sync();
}

QWidget* BookingView::headerRow()
{
    auto* row = new QWidget;
    auto* header = new QHBoxLayout(row);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(6);
    // The dot of the booking's availability, then its name.
    m_structureDot = new QLabel(row);
    m_structureDot->setObjectName(u"structureDot"_s);
    m_structureDot->setFixedSize(8, 8);
    m_structureDot->setTextFormat(Qt::PlainText);
    m_structure = new QLabel(row);
    m_structure->setObjectName(u"structure"_s);
    m_structure->setTextFormat(Qt::PlainText);
    QFont structureFont = m_structure->font();
    structureFont.setPixelSize(11);
    structureFont.setWeight(QFont::Medium);
    m_structure->setFont(structureFont);
    // Closing only clears the booking in the model; the form does not hide or delete itself. The
    // closure holds a guarded pointer, so a click after the model is gone does nothing.
    const QPointer<CalendarModel> closing = m_model;
    auto* close = new InspectorIconButton(
        Icon::x(), u"Close"_s, 14,
        [closing] {
            if (closing)
                closing->editState().setOwnBooking(std::nullopt);
        },
        row);
    close->setObjectName(u"close"_s);
    PanelGrab::exempt(close);
    header->addWidget(m_structureDot, 0, Qt::AlignVCenter);
    header->addWidget(m_structure, 1);
    header->addWidget(close);
    return row;
}

void BookingView::addTitleLine(QVBoxLayout* layout)
{
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(17);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    // The page of a booking made from an event: any live page may take it.
    m_pageRow = new QWidget(this);
    auto* pageLayout = new QVBoxLayout(m_pageRow);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageRow);
}

void BookingView::addRows(QVBoxLayout* layout)
{
    // Time, place, client and notes, each beside its icon.
    auto* rows = new QWidget(this);
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(10);
    layout->addWidget(rows);
    // Puts the content beside its icon and keeps the row in m_rows. The object name is what tells
    // the rows apart from outside.
    const auto addRow = [this, rows, rowsLayout](const Icon& icon, QWidget* content, const QString& name) {
        auto* row = new InspectorRow(icon, content, rows);
        row->setObjectName(name);
        InspectorRow::fillWidth(row);
        rowsLayout->addWidget(row);
        m_rows.append(row);
    };
    addRow(Icon::clock(), timeRow(rows), u"timeRow"_s);
    addRow(Icon::mapPin(), placeRow(rows), u"placeRow"_s);
    addRow(Icon::users(), clientRow(rows), u"clientRow"_s);
    addRow(Icon::textAlignLeft(), notesRow(), u"notesRow"_s);
    // The notes grow from one line to four, then scroll.
    const auto fitNotes = [this] {
        const int lines = textlines::count(*m_notes->document(), 1, 4);
        // The 12 is the room around the text. With a line spacing of 16, one line gives 28 and
        // four or more give 76. Text set by fill() changes the document too, so it resizes the
        // field just as typing does.
        m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * lines + 12);
    };
    connect(m_notes->document(), &QTextDocument::contentsChanged, this, fitNotes);
    fitNotes();
}

QWidget* BookingView::timeRow(QWidget* rows)
{
    // A page booking's length (a choice when the page offers several) above
    // the slot.
    auto* time = new QWidget(rows);
    auto* timeLayout = new QVBoxLayout(time);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    timeLayout->setSpacing(6);
    // The plain text and the choice of lengths share this row. syncLength() adds the choice when
    // there is more than one length and then hides the text.
    m_lengthRow = new QWidget(time);
    auto* lengthLayout = new QVBoxLayout(m_lengthRow);
    lengthLayout->setContentsMargins(0, 0, 0, 0);
    m_lengthText = new QLabel(m_lengthRow);
    m_lengthText->setTextFormat(Qt::PlainText);
    m_lengthText->setObjectName(u"length"_s);
    lengthLayout->addWidget(m_lengthText);
    timeLayout->addWidget(m_lengthRow);
    m_when = new QLabel(time);
    m_when->setTextFormat(Qt::PlainText);
    m_when->setObjectName(u"when"_s);
    timeLayout->addWidget(m_when);
    m_whenRange = new QLabel(time);
    m_whenRange->setTextFormat(Qt::PlainText);
    m_whenRange->setObjectName(u"whenRange"_s);
    timeLayout->addWidget(m_whenRange);
    return time;
}

QWidget* BookingView::placeRow(QWidget* rows)
{
    // The page's own place (a resource shows its colour's dot before its
    // name), or the field of a booking made from an event.
    auto* place = new QWidget(rows);
    auto* placeColumn = new QVBoxLayout(place);
    placeColumn->setContentsMargins(0, 0, 0, 0);
    placeColumn->setSpacing(2);
    m_placeRow = new QWidget(place);
    auto* placeLayout = new QHBoxLayout(m_placeRow);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    placeLayout->setSpacing(6);
    m_placeDot = new QLabel(m_placeRow);
    m_placeDot->setObjectName(u"placeDot"_s);
    m_placeDot->setFixedSize(8, 8);
    m_placeDot->setTextFormat(Qt::PlainText);
    placeLayout->addWidget(m_placeDot, 0, Qt::AlignVCenter);
    m_place = new QLabel(m_placeRow);
    m_place->setObjectName(u"place"_s);
    m_place->setTextFormat(Qt::PlainText);
    placeLayout->addWidget(m_place, 1);
    placeColumn->addWidget(m_placeRow);
    m_placeDetails = new QLabel(place);
    m_placeDetails->setObjectName(u"placeDetails"_s);
    m_placeDetails->setTextFormat(Qt::PlainText);
    m_placeDetails->setWordWrap(true);
    // Hidden until showPlace() finds a custom place with details, so that an empty label takes no
    // room in the column.
    m_placeDetails->hide();
    placeColumn->addWidget(m_placeDetails);
    m_location = new TolvaLineEdit;
    m_location->setObjectName(u"location"_s);
    // The editor and its box are kept apart in two members because sync() has to show and hide
    // both.
    m_locationBox = tolvaField(m_location);
    placeColumn->addWidget(m_locationBox);
    return place;
}

QWidget* BookingView::clientRow(QWidget* rows)
{
    auto* client = new QWidget(rows);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(6);
    // These three fields are the form's own state. Of them only the name is copied to the model
    // while typing; the email and the phone are read when the booking is sent.
    m_name = new TolvaLineEdit(u"Name"_s);
    m_email = new TolvaLineEdit(u"Email"_s);
    m_phone = new TolvaLineEdit(u"Phone"_s);
    m_myself = new PlainTextButton(u"Myself"_s, &TolvaPalette::caption, client);
    m_myself->setObjectName(u"myself"_s);
    clientLayout->addWidget(tolvaField(m_name));
    clientLayout->addWidget(tolvaField(m_email));
    clientLayout->addWidget(tolvaField(m_phone));
    clientLayout->addWidget(m_myself, 0, Qt::AlignLeft);
    return client;
}

QWidget* BookingView::notesRow()
{
    m_notes = new QPlainTextEdit;
    m_notes->setPlaceholderText(u"Notes"_s);
    m_notes->setFrameShape(QFrame::NoFrame);
    // In the field chrome as the fields above it, growing with its lines:
    // the editor's own ground clear, the box's showing through.
    m_notes->viewport()->setAutoFillBackground(false);
    QPalette clear;
    // With the mask cleared, Base is the only role this palette sets. The text and the other
    // colours are still inherited, and so follow a change of scheme.
    clear.setResolveMask(0);
    clear.setColor(QPalette::Base, Qt::transparent);
    m_notes->setPalette(clear);
    TolvaFieldBox* notesBox = tolvaField(m_notes, 6, 6);
    // Lifts the height limits of the box, so that it can follow the fixed height fitNotes() gives
    // the editor.
    notesBox->setMinimumHeight(0);
    notesBox->setMaximumHeight(QWIDGETSIZE_MAX);
    return notesBox;
}

void BookingView::addButtons(QVBoxLayout* layout)
{
    // The buttons and the rule above them come with a chosen slot.
    m_buttonsRule = new BookingFormRule(this);
    layout->addWidget(m_buttonsRule);
    m_buttons = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    // Both at the full height, sharing the width: the right one filled in the accent.
    m_left = new TolvaButton(QString(), TolvaButtonKind::secondary, false, true, m_buttons);
    m_confirm = new TolvaButton(u"Confirm booking"_s, TolvaButtonKind::primary, false, true, m_buttons);
    buttons->addWidget(m_left, 1);
    buttons->addWidget(m_confirm, 1);
    layout->addWidget(m_buttons);
}

void BookingView::connectControls()
{
    // One button, two actions. A booking made from an event is dropped; a page booking is turned
    // into an event instead. The booking is read at the click, with the same test on `from` that
    // sync() uses for the label.
    connect(m_left, &TolvaButton::clicked, this, [this] {
        if (!m_model)
            return;
        const auto booking = m_model->editState().ownBooking();
        if (booking && booking->from)
            m_model->editState().setOwnBooking(std::nullopt);
        else
            m_model->bookings().bookAsEvent();
    });
    connect(m_confirm, &TolvaButton::clicked, this, &BookingView::send);
    // A change of name goes through nameChanged(), which updates the model as well as the button.
    // The email only affects whether the button is enabled.
    connect(m_name, &QLineEdit::textChanged, this, &BookingView::nameChanged);
    connect(m_email, &QLineEdit::textChanged, this, &BookingView::syncButtons);
    connect(m_myself, &PlainTextButton::clicked, this, [this] {
        if (!m_model || !m_model->overview() || !m_model->overview()->brand)
            return;
        // A copy, since setting the name below runs nameChanged(), which may write to the model
        // while the other values are still to be read. Values the brand lacks leave their fields
        // as they are; those it has replace what was typed.
        const Brand brand = *m_model->overview()->brand;
        if (brand.name)
            m_name->setText(*brand.name);
        if (brand.contactEmail)
            m_email->setText(*brand.contactEmail);
        if (brand.contactPhone)
            m_phone->setText(*brand.contactPhone);
    });
}

// A light check only: an at sign and a dot must both occur, in any place and order. It does not
// parse the address.
bool BookingView::emailOK(const QString& email)
{
    return email.contains(u'@') && email.contains(u'.');
}

// The one rule for both the button's state and send(), so the two cannot disagree. A name of
// blanks alone counts as empty, and nothing can be confirmed while a send is running.
bool BookingView::canConfirm(const QString& name, const QString& email, bool sending)
{
    return !sending && !trimmedBlanks(name).isEmpty() && emailOK(email);
}

// The length choice uses labels as its ids, so this turns a picked label back into a length. If
// two lengths had the same label, the first would be taken; an unknown label gives none.
std::optional<Length> BookingView::lengthLabelled(const QList<Length>& lengths, const QString& label)
{
    for (const Length& length : lengths)
        if (length.label() == label)
            return length;
    return std::nullopt;
}

// Shows the length as a choice or as plain text. A booking made from an event hides the whole row
// and leaves the choice as it was.
void BookingView::syncLength(const OwnBooking& booking)
{
    const bool forEvent = booking.from.has_value();
    m_lengthRow->setVisible(!forEvent);
    if (forEvent)
        return;
    // A single length is no choice, so it counts as nothing offered. A page with 30 and 60 minutes
    // gets a choice of two; one with only 30 gives an empty list here and shows the text.
    const QList<Length> offered = booking.page.lengths.size() > 1 ? booking.page.lengths : QList<Length> {};
    // The choice is rebuilt only when the offered lengths differ or it is missing. sync() runs
    // often, and a new control each time would close one the user has open. When the list becomes
    // empty, the old choice is deleted and none is made.
    if (offered != m_offered || (!offered.isEmpty() && !m_lengthPick)) {
        m_offered = offered;
        delete m_lengthPick;
        m_lengthPick = nullptr;
        if (!offered.isEmpty()) {
            QList<SESelect::Option> options;
            for (const Length& length : offered)
                options.append({ length.label(), length.label() });
            m_lengthPick = new SESelect(options, std::nullopt, booking.length.label(), false, m_lengthRow);
            m_lengthPick->setObjectName(u"lengthPick"_s);
            m_lengthRow->layout()->addWidget(m_lengthPick);
            connect(m_lengthPick, &SESelect::changed, this, [this](const QString& label) {
                if (!m_model)
                    return;
                if (const std::optional<Length> length = lengthLabelled(m_offered, label))
                    m_model->bookings().setBookingLength(*length);
            });
        }
    }
    // Set on every pass, not just after a rebuild, so a length changed elsewhere in the model
    // shows here too.
    if (m_lengthPick)
        m_lengthPick->setSelected(booking.length.label());
    m_lengthText->setVisible(!m_lengthPick);
    m_lengthText->setText(booking.length.label());
}

// The counterpart of syncLength(): this choice appears only for a booking made from an event, and
// a page booking returns early.
void BookingView::syncPage(const OwnBooking& booking)
{
    const bool forEvent = booking.from.has_value();
    m_pageRow->setVisible(forEvent);
    if (!forEvent || !m_model)
        return;
    const QList<std::pair<QString, QString>> pages = m_model->bookings().bookingPages();
    // The id is the structure's id and the page's stable id joined by a slash, for example
    // "s1/p2". It must have the form of the ids from bookingPages(), or the current page would not
    // be found among the options.
    const QString chosen = booking.structureId + u'/' + booking.page.stableId();
    // A missing choice is built even when there are no pages, so m_pagePick is set by the time the
    // selection is written below.
    if (pages != m_pages || !m_pagePick) {
        m_pages = pages;
        delete m_pagePick;
        QList<SESelect::Option> options;
        for (const auto& [id, label] : pages)
            options.append({ id, label });
        m_pagePick = new SESelect(options, std::nullopt, chosen, false, m_pageRow);
        m_pagePick->setObjectName(u"pagePick"_s);
        m_pageRow->layout()->addWidget(m_pagePick);
        connect(m_pagePick, &SESelect::changed, this, [this](const QString& id) {
            if (m_model)
                m_model->bookings().setBookingPage(id);
        });
    }
    m_pagePick->setSelected(chosen);
}

// Names the place in one line, with a general word when the details or the name are missing or
// empty. No place at all, and any kind not tested here, gives "Google Meet". The result serves as
// the place label and as the placeholder of the location field.
QString BookingView::placeName(const std::optional<AdminPage::BookTo>& place)
{
    if (place && place->kind == u"in-person"_s)
        return place->details && !place->details->isEmpty() ? *place->details : u"In person"_s;
    if (place && place->kind == u"custom"_s)
        return place->name && !place->name->isEmpty() ? *place->name : u"Location"_s;
    return u"Google Meet"_s;
}

// Needs a live model for a resource; sync() has checked that before it calls.
void BookingView::showPlace(const std::optional<AdminPage::BookTo>& place)
{
    const bool resource = place && place->kind == u"resource"_s;
    const bool custom = place && place->kind == u"custom"_s;
    m_placeDot->setVisible(resource);
    const bool details = custom && place->details && !place->details->isEmpty();
    m_placeDetails->setText(details ? *place->details : QString());
    // isHidden() asks whether the row itself was hidden. isVisible() would also be false while the
    // form is not yet on screen, and the details would then be missing at the first show.
    m_placeDetails->setVisible(details && !m_placeRow->isHidden());
    if (!resource) {
        m_place->setText(placeName(place));
        return;
    }
    const std::optional<Resource> found = m_model->workspaces().resource(place->resourceId);
    // The default colour stands in twice: for a resource the model does not find, and for one
    // found without a usable colour.
    const RGB colour = found ? found->rgb().value_or(Theme::structureDefault()) : Theme::structureDefault();
    m_placeDot->setStyleSheet(u"background: %1; border-radius: 4px;"_s.arg(colour.hex()));
    m_place->setText(found ? m_model->workspaces().locationText(*found) : u"Resource"_s);
}

// Carries over what the event knows, but only into empty fields: a name already typed stays, while
// an empty email takes the event's. A page booking has no event and changes nothing.
void BookingView::fill(const std::optional<FromEvent>& from)
{
    if (!from)
        return;
    const auto fillEmpty = [](QLineEdit* field, const QString& value) {
        if (field->text().isEmpty())
            field->setText(value);
    };
    fillEmpty(m_name, from->name);
    fillEmpty(m_email, from->email);
    if (m_notes->toPlainText().isEmpty())
        m_notes->setPlainText(from->notes);
    fillEmpty(m_location, from->location);
}

// The one path from the model to the form. With no model or no booking it returns at once, and the
// form keeps its last values.
void BookingView::sync()
{
    if (!m_model)
        return;
    const auto booking = m_model->editState().ownBooking();
    if (!booking)
        return;
    const auto structure = m_model->structures().structure(booking->structureId);
    m_structure->setText(structure ? structure->name : QString());
    // A structure that is not found, or has no colour, still gets a dot in the default colour.
    const RGB dot = structure ? structure->rgb().value_or(Theme::structureDefault()) : Theme::structureDefault();
    m_structureDot->setStyleSheet(u"background: %1; border-radius: 4px;"_s.arg(dot.hex()));
    const bool forEvent = booking->from.has_value();
    if (forEvent)
        m_title->setText(booking->from->title.isEmpty() ? u"(No title)"_s : booking->from->title);
    else
        m_title->setText(booking->page.title);
    syncLength(*booking);
    syncPage(*booking);
    if (booking->chosen) {
        // The complete date: weekday, day, month and year, in the locale's words and order.
        m_when->setText(skeletonText(booking->chosen->start, "yMMMMEEEEd"));
        m_whenRange->setText(timeRange(booking->chosen->start, booking->chosen->end));
    } else {
        m_when->setText(u"Pick a slot on the calendar"_s);
        m_whenRange->clear();
    }
    m_whenRange->setVisible(booking->chosen.has_value());
    tint();
    // The editor itself hidden too: a hidden editor gives its focus up, one
    // inside a hidden box would keep it (and swallow the next click on the calendar).
    m_location->setVisible(forEvent);
    m_locationBox->setVisible(forEvent);
    m_location->setPlaceholderText(placeName(booking->page.bookTo));
    // Must come before showPlace(), which reads whether this row is hidden to decide on the
    // details below it.
    m_placeRow->setVisible(!forEvent);
    showPlace(booking->page.bookTo);
    // The button needs a name or a contact email. A brand with only a phone number does not bring
    // it up, though a click fills the phone in when there is one.
    const auto brand = m_model->overview() ? m_model->overview()->brand : std::nullopt;
    m_myself->setVisible(brand && (brand->name || brand->contactEmail));
    m_left->setText(forEvent ? u"Cancel"_s : u"Add as event"_s);
    m_buttons->setVisible(booking->chosen.has_value());
    m_buttonsRule->setVisible(booking->chosen.has_value());
    // Fills once for each new source event, not on every sync, so a field the user has emptied is
    // not filled again. m_from is stored before fill() because setting the name can change the
    // model and lead back into sync(); that inner pass then finds the same event and skips this.
    if (booking->from != m_from || !m_from) {
        m_from = booking->from;
        fill(m_from);
    }
    // After fill(), so that the button is judged by the values just carried over.
    syncButtons();
    // Rows come and go with the booking: the panel follows after this layout pass.
    QTimer::singleShot(0, this, [] { Inspector::shared().fit(); });
}

void BookingView::tint()
{
    if (!m_whenRange)
        return;
    const TolvaPalette palette = TolvaPalette::of(this);
    // Gives a label its colour, or with none takes its own palette away so it inherits the form's
    // again. Labels that already match are left alone, as tint() runs on every sync and show and
    // would otherwise set the same palettes again.
    const auto ink = [](QLabel* label, const std::optional<QColor>& colour) {
        if (!colour) {
            // The form's own text colour.
            if (label->testAttribute(Qt::WA_SetPalette))
                label->setPalette(QPalette());
            return;
        }
        if (label->testAttribute(Qt::WA_SetPalette) && label->palette().color(QPalette::WindowText) == *colour)
            return;
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, *colour);
        label->setPalette(colours);
    };
    ink(m_structure, palette.caption());
    ink(m_lengthText, palette.caption());
    ink(m_whenRange, palette.caption());
    ink(m_placeDetails, palette.caption());
    // The same label holds the date or the prompt to pick a slot: the date is in the normal text
    // colour, the prompt in the placeholder colour.
    const bool chosen = m_model && m_model->editState().ownBooking() && m_model->editState().ownBooking()->chosen;
    ink(m_when, chosen ? std::nullopt : std::optional(palette.placeholder()));
}

void BookingView::changeEvent(QEvent* event)
{
    // A switch of scheme reaches the form as a change of palette; a form
    // placed in another panel may draw in another scheme.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        tint();
    QWidget::changeEvent(event);
}

void BookingView::showEvent(QShowEvent* event)
{
    tint();
    QWidget::showEvent(event);
}

// To be called after a change to any input of canConfirm(): the name, the email or m_sending.
void BookingView::syncButtons()
{
    m_confirm->setEnabled(canConfirm(m_name->text(), m_email->text(), m_sending));
}

void BookingView::nameChanged()
{
    syncButtons();
    if (!m_model)
        return;
    if (auto booking = m_model->editState().ownBooking()) {
        const QString who = trimmedBlanks(m_name->text());
        // Writes only a real change. Typing a space after "Ann" trims to the same name and leaves
        // the model alone; it also ends the round trip when the model's change leads back to
        // sync().
        if (booking->who != who) {
            booking->who = who;
            m_model->editState().setOwnBooking(booking);
        }
    }
}

void BookingView::send()
{
    // Tested again here, so a call that does not come through the enabled button keeps the same
    // rule.
    if (!m_model || !canConfirm(m_name->text(), m_email->text(), m_sending))
        return;
    // Set before the task starts, so a second click cannot send the booking twice.
    m_sending = true;
    syncButtons();
    const auto booking = m_model->editState().ownBooking();
    const bool forEvent = booking && booking->from;
    // The values are passed as parameters, not captured: parameters are kept in the coroutine's
    // frame, while captures would die with the temporary lambda at its first suspension. The name
    // and email go out trimmed, the other fields as typed. Nobody waits for the task, so send()
    // returns while the request runs.
    [](QPointer<BookingView> self, QPointer<CalendarModel> model, bool forEvent, QString name, QString email,
        QString phone, QString notes, QString location) -> QCoro::Task<void> {
        if (model) {
            if (forEvent) {
                QCoro::Task<bool> confirming
                    = model->gridEdits().confirmEventBooking(name, email, phone, notes, location);
                co_await std::move(confirming);
            } else {
                // A page booking has its place from the page, so the location field is not sent.
                QCoro::Task<bool> confirming = model->bookings().confirmBooking(name, email, phone, notes);
                co_await std::move(confirming);
            }
        }
        // The form may have been closed and deleted during the wait, hence the guarded pointer.
        // The result is not looked at: confirmed or not, the button is released and the fields
        // keep their text.
        if (self) {
            self->m_sending = false;
            self->syncButtons();
        }
    }(this, m_model, forEvent, trimmedBlanks(m_name->text()), trimmedBlanks(m_email->text()), m_phone->text(),
                                                            m_notes->toPlainText(), m_location->text());
}

void BookingView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    QPainterPath path;
    // Set in by half a pixel so the one-pixel outline falls on whole pixels and is not cut at the
    // widget's edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(path, palette.card());
    p.setPen(QPen(palette.divider(), 1));
    p.drawPath(path);
}

void BookingView::keyPressEvent(QKeyEvent* event)
{
    // Reached when the focused field leaves Escape unhandled. It clears the booking as the close
    // button does, and accepting the event keeps it from going on to the parent.
    if (event->key() == Qt::Key_Escape && m_model) {
        m_model->editState().setOwnBooking(std::nullopt);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BookingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Compares the preferred height, not the actual one. fit() may resize the form and bring
    // control back here; with the hint unchanged no further fit is queued, so the two do not chase
    // each other.
    const int height = sizeHint().height();
    if (height != m_height) {
        m_height = height;
        // After the layout pass that changed the height.
        QTimer::singleShot(0, this, [] { Inspector::shared().fit(); });
    }
}
