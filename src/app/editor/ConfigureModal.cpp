/*
 * Edits a copy of a draft on a card and passes that copy to a callback. Every edit is written into
 * m_draft as it happens, so save() reads nothing back from the fields. The Save button and the
 * Return and Enter shortcuts all end in save(), while Cancel hides the shared window modal without
 * calling the callback. The functions in the namespace word a separate question, and the order of
 * its buttons is what ties an index to an answer.
 */
#include "app/editor/ConfigureModal.h"

#include "app/modal/WindowModal.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/fields/SwitchRow.h"
#include "ui/modal/TolvaModal.h"

#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ConfigureModal::ConfigureModal(const ConfigureDraft& draft, Save save, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_save(std::move(save))
    , m_phrase(new TolvaTextField(QString(), draft.eventName))
    , m_divided(new SwitchRow(u"Divided slots"_s, draft.mode == u"auto"_s, false, std::nullopt))
{
    setObjectName(u"configureModal"_s);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    column->addWidget(new EditorRow(u"Read calendar events titled..."_s, std::nullopt, false, m_phrase));
    column->addWidget(m_divided);
    connect(m_phrase, &TolvaTextField::textEdited, this, [this](const QString& text) { m_draft.eventName = text; });
    // The row starts on only for the mode "auto". Another mode shows as off and stays in the draft
    // as it was until the switch is changed, which then writes "auto" or "manual".
    connect(m_divided, &SwitchRow::changed, this, [this](bool on) {
        m_draft.mode = on ? u"auto"_s : u"manual"_s;
        m_divided->setOn(on);
    });

    auto* cancel = new TolvaButton(u"Cancel"_s, TolvaButtonKind::secondary);
    auto* saveButton = new TolvaButton(u"Save"_s, TolvaButtonKind::primary);
    connect(cancel, &TolvaButton::clicked, this, [] { WindowModal::shared().hide(); });
    connect(saveButton, &TolvaButton::clicked, this, [this] { this->save(); });
    auto* card = new TolvaModal(u"Configuration"_s, std::nullopt, false, std::nullopt, content, { cancel, saveButton });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    for (const QKeySequence& key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(key, this);
        // The keys act only while the focus is on this widget or inside it, so Return elsewhere in
        // the window is not taken.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { this->save(); });
    }
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_phrase->editor());
    // Runs from the event loop, after the constructor has returned and the caller has been able to
    // place the card in its window.
    QTimer::singleShot(0, m_phrase->editor(), [edit = QPointer<TolvaLineEdit>(m_phrase->editor())] {
        if (edit)
            edit->setFocus(Qt::OtherFocusReason);
    });
}

void ConfigureModal::save()
{
    // Once: Return in the field and the card's default key may both press it,
    // and a second save would ask or send again while the card fades out.
    if (m_saved || !m_save)
        return;
    // Set before the call, so a callback that leads back here stops at the check above. Nothing
    // resets it: one card serves one save.
    m_saved = true;
    m_save(m_draft);
}

namespace catchphrasemodal {

QString title(const QString& next)
{
    return u"Change catchphrase to “"_s + next + u"”?"_s;
}

QString message()
{
    return u"Without renaming all existing events, availability won't be recognised."_s;
}

QList<ModalButton> buttons()
{
    // answer() reads these by position: 0 continues, 1 renames, 2 cancels. A change of order here
    // needs the same change there.
    return { ModalButton(u"Continue without renaming"_s), ModalButton(u"Rename All"_s),
        ModalButton(u"Cancel"_s, ModalButtonKind::primary, true) };
}

std::optional<bool> answer(std::optional<int> index)
{
    // An empty optional equals no number, so a dismissal falls through both tests and ends as
    // none, just as index 2 does.
    if (index == 0)
        return false;
    if (index == 1)
        return true;
    return std::nullopt;
}

} // namespace catchphrasemodal
