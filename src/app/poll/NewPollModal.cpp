// "Create poll": the name and event length of a new poll.
#include "app/poll/PollFields.h"
#include "app/poll/PollSettings.h"

#include "app/modal/WindowModal.h"
#include "model/core/CalendarModel.h"
#include "model/polls/PollsSection.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/modal/TolvaModal.h"

#include <QAccessible>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Asks for a new poll's name and event length, and hands both to the caller's callback. ask()
// builds the modal with the next free poll name as placeholder and shows it through WindowModal;
// the button and the Return keys all end in done(), which runs the callback once. The callback
// hides the modal before the caller creates anything, while Cancel only hides it. Question offers
// the same call bound to one model.
void NewPollModal::ask(CalendarModel& model, const QString& title, int minutes, Create create)
{
    auto* modal = new NewPollModal(model.polls().nextPollName(), title, minutes, [create](QString name, int chosen) {
        // The modal goes first, then the caller creates.
        WindowModal::shared().hide();
        if (create)
            create(name, chosen);
    });
    WindowModal::shared().show(
        ServerScope::of(&model), [] { WindowModal::shared().hide(); }, modal);
}

NewPollModal::NewPollModal(const QString& placeholder, const QString& name, int minutes, Create create, QWidget* parent)
    : QWidget(parent)
    , m_name(new TolvaTextField(placeholder, name))
    , m_minutes(minutes)
    , m_create(std::move(create))
{
    setObjectName(u"newPollModal"_s);
    // The role before the name: naming it makes its interface while a reader listens.
    controlaccessibility::setRole(this, QAccessible::Dialog);
    setAccessibleName(u"New Poll"_s);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    column->addWidget(m_name);
    auto* length = new EventLength(minutes);
    column->addWidget(new EditorRow(u"Event length"_s, length));
    connect(length, &EventLength::saved, this, [this, length](int chosen) {
        m_minutes = chosen;
        // EventLength reports a choice but keeps its old value until told. Without this, going
        // from 30 to 45 and back to 30 would look unchanged to it, and m_minutes would stay at 45.
        length->setValue(chosen);
    });

    auto* cancel = new TolvaButton(u"Cancel"_s, TolvaButtonKind::secondary);
    auto* createButton = new TolvaButton(u"Create poll"_s, TolvaButtonKind::primary);
    connect(cancel, &TolvaButton::clicked, this, [] { WindowModal::shared().hide(); });
    connect(createButton, &TolvaButton::clicked, this, [this] { done(); });
    auto* card = new TolvaModal(u"Create poll"_s, std::nullopt, false, std::nullopt, content, { cancel, createButton });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    // Return in the name field, or anywhere on the card, creates.
    connect(m_name->editor(), &QLineEdit::returnPressed, this, [this] { done(); });
    // Return and the keypad's Enter are separate keys in Qt, so each needs its own shortcut.
    for (const QKeySequence& key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { done(); });
    }
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the modal as a whole lands in the name field.
    setFocusProxy(m_name->editor());
    // The modal is not yet in a window while it is being constructed, so the focus waits for the
    // next turn of the event loop.
    QTimer::singleShot(0, m_name->editor(), [edit = QPointer<TolvaLineEdit>(m_name->editor())] {
        if (edit)
            edit->setFocus(Qt::OtherFocusReason);
    });
}

void NewPollModal::done()
{
    // Once: a second press while the modal fades out would start a second draft.
    if (!m_create)
        return;
    // Emptying the member marks the modal as done, and the local copy keeps the callback alive
    // while it runs.
    const Create create = std::exchange(m_create, {});
    // Name and minutes are read before the call, which starts by hiding this modal. A blank name
    // is passed on as an empty string, not replaced by the placeholder.
    create(m_name->text().trimmed(), m_minutes);
}

// The model is the parent, so the question is deleted along with it.
NewPollModal::Question::Question(CalendarModel& model)
    : QObject(&model)
    , m_model(&model)
{
}

void NewPollModal::Question::ask(const QString& title, int minutes, std::function<void(QString, int)> create)
{
    if (m_model)
        NewPollModal::ask(*m_model, title, minutes, std::move(create));
}
