/*
 * Lays out an event's reminders as lines and, on an editable card, gives each a remove button and
 * puts an add button below. The constructor does this once from the detail it is given; a removal
 * sends the card a whole new list and leaves the row itself as it is. The add menu is built at
 * each click from the kept view and detail, and its entries run the functions the view supplied.
 */
#include "app/panel/NotificationsRow.h"

#include "app/panel/CardRow.h"
#include "app/panel/FittedLabel.h"
#include "app/panel/LineLabel.h"
#include "app/panel/PlainIconButton.h"
#include "app/panel/PlainTextButton.h"
#include "ui/controls/PanelGrab.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

NotificationsRow::NotificationsRow(InspectorView& view, const EventDetail& detail, QWidget* parent)
    : QWidget(parent)
    , m_view(&view)
    , m_detail(detail)
{
    const bool editable = view.editable();
    const QList<EventDetail::Reminder> shown = InspectorView::shownReminders(detail);
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    // The note goes into `m_lines` too, so `lines` has one text even without reminders, while
    // `m_removes` stays empty.
    if (shown.isEmpty()) {
        m_lines.append(u"No notifications"_s);
        column->addWidget(new FittedLabel(m_lines.last(), &TolvaPalette::placeholder, content));
    }
    const ShownCard card = view.shownCard();
    for (int i = 0; i < shown.size(); ++i) {
        auto* line = new QWidget(content);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* text = new LineLabel(InspectorView::reminderText(shown[i]), line);
        m_lines.append(text->text());
        layout->addWidget(text, 0, Qt::AlignVCenter);
        layout->addStretch(1);
        if (editable) {
            auto* remove = new PlainIconButton(Icon::x(), 10, u"Remove "_s + text->text(), line);
            // Each button carries the full list less its own line: with reminders A, B, C the
            // second button sets A, C. Removal goes by index, not by value, so of two equal
            // reminders just one goes.
            QList<EventDetail::Reminder> rest = shown;
            rest.removeAt(i);
            connect(remove, &QAbstractButton::clicked, remove, [card, rest] {
                if (card)
                    card->setReminders(rest);
            });
            m_removes.append(remove);
            layout->addWidget(remove, 0, Qt::AlignVCenter);
        }
        column->addWidget(line);
    }
    if (editable) {
        auto* add = new PlainTextButton(u"Add notification"_s, &TolvaPalette::label, content);
        add->setObjectName(u"addNotification"_s);
        connect(add, &QAbstractButton::clicked, add, [this, add] {
            if (QMenu* menu = buildMenu())
                menu->popup(add->mapToGlobal(QPoint(0, add->height())));
        });
        PanelGrab::exempt(add);
        m_add = add;
        column->addWidget(add, 0, Qt::AlignLeft);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new InspectorRow(Icon::bell(), content, this);
    InspectorRow::fillWidth(row);
    layout->addWidget(row);
}

QStringList NotificationsRow::lines() const
{
    return m_lines;
}

QMenu* NotificationsRow::buildMenu()
{
    // Without a view there is nothing to ask for entries. Callers must expect null, as the click
    // handler does.
    if (!m_view)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const InspectorView::MenuItem& item : m_view->reminderMenu(m_detail)) {
        // An entry without a title stands for a separator, and its action is not used.
        if (item.title.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.title);
        connect(action, &QAction::triggered, menu, [run = item.action] {
            if (run)
                run();
        });
    }
    return menu;
}
