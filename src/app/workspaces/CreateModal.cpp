/*
 * Holds the shared state and wiring of a creation form, while a subclass supplies the rows, the
 * check and the request. Changes to the name, the colour or the request mark end in refresh(),
 * which redraws the rows and swatches and then asks canCreate() for the button. The constructor
 * prepares the parts, and setContent later puts them into the card around the subclass's rows.
 */
#include "app/workspaces/CreateModal.h"

#include "model/core/CalendarModel.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaSwatches.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/modal/TolvaModal.h"

#include <QAccessible>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// refresh() must not run in here: it calls pure virtuals, which can be reached once the subclass
// is under construction.
CreateModal::CreateModal(CalendarModel& model, const QString& title, std::function<void()> done, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_done(std::move(done))
    , m_cancel(new TolvaButton(u"Cancel"_s, TolvaButtonKind::secondary))
    , m_create(new TolvaButton(u"Create"_s, TolvaButtonKind::primary))
    , m_nameField(new TolvaTextField(u"Name"_s))
    , m_swatches(new TolvaSwatches)
    , m_title(title)
{
    controlaccessibility::setRole(this, QAccessible::Dialog);
    setAccessibleName(title);
    connect(m_cancel, &TolvaButton::clicked, this, [this] {
        if (m_done)
            m_done();
    });
    connect(m_create, &TolvaButton::clicked, this, [this] { create(); });
    // The shortcuts call create() directly, so a disabled button does not hold them back. Return
    // and the keypad's Enter are separate keys in Qt.
    for (const QKeySequence& key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { create(); });
    }
    connect(m_nameField, &TolvaTextField::textEdited, this, [this](const QString& text) { setName(text); });
    connect(m_swatches, &TolvaSwatches::picked, this, [this](const std::optional<QString>& hex) { setColor(hex); });
}

void CreateModal::setName(const QString& name)
{
    setTyped(m_name, m_nameField, name);
}

void CreateModal::setColor(const std::optional<QString>& color)
{
    m_color = color;
    refresh();
}

void CreateModal::setTyped(QString& held, TolvaTextField* field, const QString& text)
{
    // Stored first, so that refresh() judges the new text.
    held = text;
    field->setText(text);
    refresh();
}

void CreateModal::refresh()
{
    refreshRows();
    m_swatches->setSelected(m_color);
    m_create->setEnabled(canCreate());
}

// The caller must run the returned callable when the request ends, or creating() stays true. It
// may run after the form is gone, which the QPointer covers.
std::function<void()> CreateModal::startCreating()
{
    m_creating = true;
    refresh();
    return [self = QPointer<CreateModal>(this)] {
        if (!self)
            return;
        self->m_creating = false;
        self->refresh();
    };
}

void CreateModal::setContent(QWidget* content)
{
    TolvaTextField* nameField = m_nameField;
    auto* card = new TolvaModal(m_title, std::nullopt, false, std::nullopt, content, { m_cancel, m_create });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(nameField->editor());
    // Waits for the next turn of the event loop, when the form can already be in its window and
    // shown.
    QTimer::singleShot(0, nameField->editor(), [edit = QPointer<TolvaLineEdit>(nameField->editor())] {
        if (edit)
            edit->setFocus(Qt::OtherFocusReason);
    });
}
