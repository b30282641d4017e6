#include "app/workspaces/CreateModal.h"

#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/modal/TolvaModal.h"

#include <QAccessible>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CreateModal::CreateModal(const QString& title, std::function<void()> done, QWidget* parent)
    : QWidget(parent)
    , m_done(std::move(done))
    , m_cancel(new TolvaButton(u"Cancel"_s, TolvaButtonKind::secondary))
    , m_create(new TolvaButton(u"Create"_s, TolvaButtonKind::primary))
    , m_title(title)
{
    controlaccessibility::setRole(this, QAccessible::Dialog);
    setAccessibleName(title);
    connect(m_cancel, &TolvaButton::clicked, this, [this] {
        if (m_done)
            m_done();
    });
    connect(m_create, &TolvaButton::clicked, this, [this] { create(); });
    for (const QKeySequence& key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { create(); });
    }
}

void CreateModal::setContent(QWidget* content, TolvaTextField* nameField)
{
    auto* card = new TolvaModal(m_title, std::nullopt, false, std::nullopt, content, { m_cancel, m_create });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(nameField->editor());
    QTimer::singleShot(0, nameField->editor(), [edit = QPointer<TolvaLineEdit>(nameField->editor())] {
        if (edit)
            edit->setFocus(Qt::OtherFocusReason);
    });
}
