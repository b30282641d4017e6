/*
 * Builds at most one row from an event's detail: the controls of an existing video link, or a
 * dropdown that adds a call. The choice is made once in the constructor, so `m_join` and `m_add`
 * are never both set. Handlers keep a `ShownCard` handle and test it when they run, then leave the
 * work to the view.
 */
#include "app/panel/VideoRows.h"

#include "app/panel/CardRow.h"
#include "app/panel/MenuAtPointer.h"
#include "app/panel/PanelIconButton.h"
#include "ui/controls/PanelGrab.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaDropdown.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

VideoRows::VideoRows(InspectorView& view, const EventDetail& detail, QWidget* parent)
    : QWidget(parent)
    , m_view(&view)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // An existing link wins, editable or not; the add row needs an editable event.
    if (const std::optional<InspectorView::VideoLink> link = InspectorView::videoLink(detail))
        m_row = linkRow(*link, view.editable());
    else if (view.editable())
        m_row = addRow();
    // With no row the widget still exists in its parent's layout, so it is given a height of zero.
    if (m_row)
        layout->addWidget(m_row);
    else
        setFixedHeight(0);
}

QWidget* VideoRows::linkRow(const InspectorView::VideoLink& link, bool editable)
{
    const bool meet = link.kind == InspectorView::VideoKind::meet;
    auto* content = new QWidget(this);
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    const ShownCard card = m_view;
    // Links are written by whoever made the event: only a web address gets a join button.
    if (InspectorView::joinable(link.url)) {
        auto* join = new TolvaButton(meet ? u"Join Google Meet"_s : u"Join Zoom"_s, TolvaButtonKind::primary, true);
        join->setObjectName(u"join"_s);
        connect(join, &QAbstractButton::clicked, join, [card, link] {
            if (card)
                card->join(link);
        });
        PanelGrab::exempt(join);
        m_join = join;
        line->addWidget(join, 0, Qt::AlignVCenter);
    }
    // Copying is offered for every link, also for one that gets no join button and on events that
    // cannot be edited.
    line->addWidget(new InspectorIconButton(Icon::copy(), u"Copy link"_s, 14,
                        [card, link] {
                            if (card)
                                card->copyLink(link);
                        }),
        0, Qt::AlignVCenter);
    if (editable) {
        // Removal needs only the kind of call, so the handler does not keep the link.
        const InspectorView::VideoKind kind = link.kind;
        line->addWidget(
            new InspectorIconButton(Icon::x(), meet ? u"Remove Google Meet"_s : u"Remove Zoom meeting"_s, 14,
                [card, kind] {
                    if (card)
                        card->setVideo(kind, false);
                }),
            0, Qt::AlignVCenter);
    }
    return new InspectorRow(Icon::linkSimple(), content, this);
}

QWidget* VideoRows::addRow()
{
    auto* add = new TolvaDropdown(u"Add video call"_s, true);
    add->setObjectName(u"addVideo"_s);
    add->setFixedWidth(156);
    connect(add, &QAbstractButton::clicked, this, [this] { openMenu(); });
    PanelGrab::exempt(add);
    m_add = add;
    return new InspectorRow(Icon::linkSimple(), add, this);
}

QMenu* VideoRows::openMenu()
{
    // Returns null when the view is gone, so callers must check the result.
    if (!m_view)
        return nullptr;
    QList<MenuAtPointer::Entry> entries;
    // The items are asked for at each opening, so the menu shows the view's state at that moment.
    for (const InspectorView::MenuItem& item : m_view->videoMenu())
        entries.append({ item.title, item.on, item.action });
    QMenu* menu = MenuAtPointer::show(entries, {}, this);
    const ShownCard card = m_view;
    // After the chosen item has run: the next opening shows the server's Zoom state.
    connect(menu, &QMenu::aboutToHide, m_view, [card] {
        // A menu emits `aboutToHide` before it triggers the chosen item. The queued call waits for
        // the event loop, and `card` is tested again there because the view may have gone in
        // between.
        QMetaObject::invokeMethod(
            card.data(),
            [card] {
                if (card)
                    card->videoMenuClosed();
            },
            Qt::QueuedConnection);
    });
    return menu;
}
