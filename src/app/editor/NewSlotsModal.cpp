/*
 * Asks for a name on a card and hands it, trimmed, to a callback at most once. Typing enables or
 * disables the Create button, but the Return and Enter shortcuts bypass the button, so create()
 * checks the name again. The card creates nothing itself and does not close after Create; both are
 * left to the callback.
 */
#include "app/editor/NewSlotsModal.h"

#include "base/BlankText.h"

#include "app/editor/NewAvailabilityModal.h"
#include "app/modal/WindowModal.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/modal/TolvaModal.h"

#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

NewSlotsModal::NewSlotsModal(Create create, QWidget* parent)
    : QWidget(parent)
    , m_done(std::move(create))
    , m_name(new TolvaTextField(u"Name"_s))
    , m_create(new TolvaButton(u"Create"_s, TolvaButtonKind::primary))
{
    setObjectName(u"newSlotsModal"_s);
    auto* cancel = new TolvaButton(u"Cancel"_s, TolvaButtonKind::secondary);
    connect(cancel, &TolvaButton::clicked, this, [] { WindowModal::shared().hide(); });
    connect(m_create, &TolvaButton::clicked, this, [this] { this->create(); });
    connect(m_name, &TolvaTextField::textEdited, this, [this] { m_create->setEnabled(!trimmed().isEmpty()); });
    auto* card
        = new TolvaModal(u"Create Bookable Slots"_s, std::nullopt, false, std::nullopt, m_name, { cancel, m_create });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    // One press of Return creates one page, wherever the focus is on the card.
    for (const QKeySequence& key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { this->create(); });
    }
    // The field starts empty and no edit has been signalled yet, so the first state is set by
    // hand.
    m_create->setEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_name->editor());
    QTimer::singleShot(0, m_name->editor(), [edit = QPointer<TolvaLineEdit>(m_name->editor())] {
        if (edit)
            edit->setFocus(Qt::OtherFocusReason);
    });
}

QString NewSlotsModal::trimmed() const
{
    // Both the button's state and create() use this, so they agree on what is empty: "  Intro "
    // gives "Intro", and blanks alone give nothing.
    return trimmedBlanks(m_name->text(), Blanks::Unicode);
}

void NewSlotsModal::create()
{
    const QString name = trimmed();
    // An empty name returns before the callback is taken, so the user can still type one and press
    // again.
    if (name.isEmpty() || !m_done)
        return;
    // Emptying m_done first makes a second press stop at the check above. The local copy also
    // outlives the card if the callback destroys it.
    const Create done = std::exchange(m_done, {});
    done(name);
}
