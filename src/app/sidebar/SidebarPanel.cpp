// SidebarPanel: the list over the mini month.
#include "app/sidebar/SidebarPanel.h"

#include "app/sidebar/CalendarList.h"
#include "app/sidebar/MiniMonth.h"
#include "app/sidebar/PeekAnchor.h"
#include "app/sidebar/QuickPollsPeek.h"
#include "model/CalendarModel.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

SidebarPanel::SidebarPanel(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_model(model)
{
    // The list's callback holds a guarded pointer, so opening a structure after the model has gone
    // does nothing.
    QPointer<CalendarModel> target(&model);
    m_list = new CalendarList(model, 34, 14, [target](const Structure& structure) {
        if (target)
            target->openStructure(structure.id);
    });
    // The scroll area takes ownership of the list, which was created without a parent.
    m_scroll->setWidget(m_list);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    // This has to follow setWidget, which turns the list's background filling on.
    m_list->setAutoFillBackground(false);
    m_miniMonth = new MiniMonth(model, 28, 13, {}, false, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 12);
    layout->setSpacing(8);
    // Only the scroll area stretches, so spare height goes to the list and the month keeps its
    // own.
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_miniMonth, 0);
    m_pollsButton = new QPushButton(tr("Quick Polls"), this);
    m_pollsButton->setFlat(true);
    m_pollsPeek = new PeekAnchor(m_pollsButton);
    connect(m_pollsButton, &QPushButton::clicked, this, &SidebarPanel::clickPolls);
    layout->addWidget(m_pollsButton, 0, Qt::AlignLeft);
}

namespace {
const QString pollsPeekId = QStringLiteral("quickPolls");
}

// Changes only the flag and leaves the popover to syncPolls. A click that PeekPopovers says to
// ignore leaves the peek closed; dismissPolls notes its dismissals under the same id.
void SidebarPanel::clickPolls()
{
    if (m_pollsShown)
        m_pollsShown = false;
    else if (!PeekPopovers::ignoresClick(pollsPeekId))
        m_pollsShown = true;
    syncPolls();
}

void SidebarPanel::dismissPolls()
{
    // Both the anchor and the peek's content can call this, so a second call for the same closing
    // must not note another dismissal.
    if (!m_pollsShown)
        return;
    PeekPopovers::noteDismissed(pollsPeekId);
    // The flag is cleared before syncPolls, which passes it on to the anchor.
    m_pollsShown = false;
    syncPolls();
}

// Hands the current flag to the anchor with two callbacks: one for dismissal, one that builds the
// content. Both check the guarded panel because the anchor may hold them beyond this call.
void SidebarPanel::syncPolls()
{
    QPointer<SidebarPanel> self(this);
    m_pollsPeek->update(
        m_pollsShown,
        [self] {
            if (self)
                self->dismissPolls();
        },
        [self]() -> QWidget* {
            if (!self)
                return nullptr;
            // The popover's content does not inherit the window's model: it is handed over here.
            return new QuickPollsPeek(self->m_model, 14, [self] {
                if (self)
                    self->dismissPolls();
            });
        });
}
