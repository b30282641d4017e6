/*
 * Collects a name and a phrase, then creates a structure through the model without blocking the
 * card. Edits pass through setName() and setPhrase(), which store the text and call refresh().
 * create() locks the card with m_creating and starts the coroutine, whose result comes back
 * through a callback: success calls m_made, failure unlocks the card and shows the message. The
 * card and the model may both be destroyed during the wait, so they are held through QPointers.
 */
#include "app/editor/NewAvailabilityModal.h"

#include "base/BlankText.h"

#include "app/modal/WindowModal.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/structures/Catchphrase.h"
#include "model/structures/StructureCommandsSection.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/modal/TolvaModal.h"
#include "ui/style/Color.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The parameters are taken by value because the coroutine keeps them across its wait, long after
// create() has returned. References to the caller's temporaries would dangle.
QCoro::Task<void> newAvailabilityCreating(QPointer<CalendarModel> model, QPointer<NewAvailabilityModal> modal,
    QString name, QString phrase, bool manual, std::function<void(std::optional<Structure>, QString)> done)
{
    // A missing model is reported as a failure in the usual way, so the card leaves its creating
    // state and shows a message.
    if (!model) {
        if (modal)
            done(std::nullopt, APIError::unreachable().errorDescription());
        co_return;
    }
    // Read before the request starts and handed to tried() with it, so the attempt carries the
    // scope in which it began.
    const ServerScope begun = model->scope();
    QCoro::Task<Structure> making = model->structureCommands().newStructure(name, phrase, manual);
    QCoro::Task<Tried<Structure>> attempt = tried(begun, std::move(making));
    Tried<Structure> outcome = co_await std::move(attempt);
    if (modal)
        done(std::move(outcome).take(), outcome.failure());
}

} // namespace

NewAvailabilityModal::NewAvailabilityModal(CalendarModel& model, bool manual, Made made, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_manual(manual)
    , m_made(std::move(made))
    , m_nameField(new TolvaTextField(u"Name"_s))
    , m_phraseField(new TolvaTextField(QString()))
    , m_failureLabel(new TolvaLabel(
          QString(), TolvaFont::label(),
          [](const TolvaPalette& palette) { return readableOn(Qt::red, palette.card()); }, TolvaLabel::Lines::Wrapped))
    , m_create(new TolvaButton(u"Create"_s, TolvaButtonKind::primary))
{
    setObjectName(u"newAvailabilityModal"_s);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    column->addWidget(m_nameField);
    column->addWidget(new EditorRow(
        u"Catchphrase"_s, u"Events with this title are used to set availability"_s, false, m_phraseField));
    column->addWidget(m_failureLabel);
    m_failureLabel->setObjectName(u"failure"_s);
    connect(m_nameField, &TolvaTextField::textEdited, this, [this](const QString& text) { setName(text); });
    connect(m_phraseField, &TolvaTextField::textEdited, this, [this](const QString& text) { setPhrase(text); });

    auto* cancel = new TolvaButton(u"Cancel"_s, TolvaButtonKind::secondary);
    connect(cancel, &TolvaButton::clicked, this, [] { WindowModal::shared().hide(); });
    connect(m_create, &TolvaButton::clicked, this, [this] { create(); });
    auto* card
        = new TolvaModal(u"Create Availability"_s, std::nullopt, false, std::nullopt, content, { cancel, m_create });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    for (const QKeySequence& key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // These keys do not pass through the button, so its disabled state does not stop them; the
        // check in create() does.
        connect(shortcut, &QShortcut::activated, this, [this] { create(); });
    }
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_nameField->editor());
    QTimer::singleShot(0, m_nameField->editor(), [edit = QPointer<TolvaLineEdit>(m_nameField->editor())] {
        if (edit)
            edit->setFocus(Qt::OtherFocusReason);
    });
    // Sets the starting state: both texts are empty, so Create is disabled, and the failure label
    // is hidden.
    refresh();
}

void NewAvailabilityModal::setName(const QString& name)
{
    m_name = name;
    // After a keystroke the field already holds this text and is left alone; a call from code
    // fills it.
    if (m_nameField->text() != name)
        m_nameField->setText(name);
    // The phrase follows the name only while none was typed. Filling the field here must not emit
    // textEdited, because that would run setPhrase() and mark the phrase as typed.
    if (!m_phraseTyped) {
        m_phrase = catchphrase(name);
        m_phraseField->setText(m_phrase);
    }
    refresh();
}

// Clearing the field leaves the phrase empty until the name next changes, and Create stays
// disabled until then. Blanks alone count as typed, so they stop the following, though canCreate()
// refuses them.
void NewAvailabilityModal::setPhrase(const QString& phrase)
{
    m_phrase = phrase;
    if (m_phraseField->text() != phrase)
        m_phraseField->setText(phrase);
    // Cleared, it follows the name again.
    m_phraseTyped = !phrase.isEmpty();
    refresh();
}

bool NewAvailabilityModal::canCreate() const
{
    // Only the test trims; the members keep the text as typed. A name of two spaces counts as
    // empty.
    return !trimmedBlanks(m_name, Blanks::Unicode).isEmpty() && !trimmedBlanks(m_phrase, Blanks::Unicode).isEmpty()
        && !m_creating;
}

void NewAvailabilityModal::create()
{
    if (!canCreate())
        return;
    // Set before the request starts, so a second Return or click fails canCreate() and sends
    // nothing.
    m_creating = true;
    m_failure.reset();
    refresh();
    QPointer<NewAvailabilityModal> self(this);
    // The returned task is not kept, as a QCoro task starts at once and runs on without it. With
    // no model the callback runs before this call returns, so the creating state has to be set
    // beforehand.
    newAvailabilityCreating(m_model, self, trimmedBlanks(m_name, Blanks::Unicode),
        trimmedBlanks(m_phrase, Blanks::Unicode), m_manual, [self](std::optional<Structure> made, QString failure) {
            if (!self)
                return;
            if (made) {
                // Once: the card is on its way out.
                const Made done = std::exchange(self->m_made, {});
                if (done)
                    done(*made);
                return;
            }
            // The typed texts are untouched, so once m_creating is false the user can correct them
            // or try again.
            self->m_failure = failure;
            self->m_creating = false;
            self->refresh();
        });
}

void NewAvailabilityModal::refresh()
{
    // The button and the label are derived from the members here alone, so each change to the
    // texts, m_creating or m_failure has to be followed by refresh().
    m_create->setEnabled(canCreate());
    m_failureLabel->setText(m_failure.value_or(QString()));
    m_failureLabel->setVisible(m_failure.has_value());
}
