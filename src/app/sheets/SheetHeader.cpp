/*
 * Lays out a header row whose buttons run the callbacks given at construction, and keeps an Escape
 * shortcut beside the close button. The shortcut is made once, but showEvent() decides at each
 * show whether it is enabled, by looking for a rival among the ancestors. The parent chain can
 * still change after construction, so the check has to wait until then.
 */
#include "app/sheets/SheetHeader.h"

#include "ui/controls/EditorHeader.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"

#include <QHBoxLayout>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {

TolvaIconButton* sheetheaderButton(const QString& symbol, const QString& tip, std::function<void()> action)
{
    auto* button = new TolvaIconButton(symbol, tip);
    // The button is also the context of the connection, so the action goes with it; an empty
    // action makes the click do nothing.
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

} // namespace

SheetHeader::SheetHeader(const QString& title, std::function<void()> back, std::function<void()> remove,
    std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 20, 16, 8);
    layout->setSpacing(5);
    if (back) {
        m_back = sheetheaderButton(u"chevron.left"_s, u"Back"_s, std::move(back));
        layout->addWidget(m_back, 0, Qt::AlignVCenter);
    }
    auto* trailing = new QWidget;
    auto* buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(5);
    if (remove) {
        m_delete = sheetheaderButton(u"trash"_s, u"Delete"_s, std::move(remove));
        buttons->addWidget(m_delete);
    }
    // Copied, not moved: the Escape shortcut below captures the same callback.
    m_close = sheetheaderButton(u"xmark"_s, u"Close"_s, close);
    buttons->addWidget(m_close);
    m_header = new EditorHeader(title, trailing);
    layout->addWidget(m_header, 1, Qt::AlignVCenter);

    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setContext(Qt::WindowShortcut);
    connect(m_escape, &QShortcut::activated, this, [close] {
        if (close)
            close();
    });
}

void SheetHeader::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    m_header->titleLabel()->setText(title);
}

bool SheetHeader::takesEscape() const
{
    return m_escape->isEnabled();
}

void SheetHeader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A host that answers Escape itself closes the same way; two answers to
    // one key would leave Qt with neither.
    m_escape->setEnabled(!escapeTakenAbove());
}

bool SheetHeader::escapeTakenAbove() const
{
    const QKeySequence escape(Qt::Key_Escape);
    // Only shortcuts that are direct children of an ancestor count, so one owned by a sibling
    // widget is not seen. A disabled one does not count either.
    for (const QWidget* above = parentWidget(); above; above = above->parentWidget())
        for (const QShortcut* shortcut : above->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
            if (shortcut != m_escape && shortcut->isEnabled() && shortcut->key() == escape)
                return true;
    return false;
}
