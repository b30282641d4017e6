/*
 * Keeps one popover with the structure list in step with the model's shown flag. Both the model's
 * change signal and a call queued at construction lead to follow(), which opens or dismisses the
 * popover to match. A close that starts in the popover goes the other way and clears the flag.
 */
#include "app/chrome/StructureListAnchor.h"

#include "app/chrome/StructureList.h"
#include "model/core/CalendarModel.h"
#include "ui/controls/TolvaPopover.h"

StructureListAnchor::StructureListAnchor(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
{
    setFixedSize(1, 32);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.has(CalendarModel::Field::StructureListShown))
            follow();
    });
    // Opened only once the bar is in its window.
    QMetaObject::invokeMethod(this, &StructureListAnchor::follow, Qt::QueuedConnection);
}

StructureListAnchor::~StructureListAnchor()
{
    // Deleted while the members still exist, and disconnected first, so a close signal during
    // teardown cannot reach the handler and clear the flag.
    if (m_popover) {
        m_popover->disconnect(this);
        delete m_popover.data();
    }
}

void StructureListAnchor::follow()
{
    const bool shown = m_model && m_model->structureListShown();
    // Already in step, so repeated calls are harmless; a missing model counts as not shown.
    if (shown == bool(m_popover))
        return;
    if (!shown) {
        QPointer<TolvaPopover> popover = m_popover;
        m_popover = nullptr;
        popover->disconnect(this);
        popover->dismiss();
        popover->deleteLater();
        return;
    }
    m_popover = new TolvaPopover(new StructureList(*m_model), this, TolvaPopover::Edge::bottom);
    connect(m_popover, &TolvaPopover::closed, this, [this] {
        // Closed from outside: the flag follows.
        QPointer<TolvaPopover> popover = m_popover;
        // Cleared before the flag, so a follow() set off by the flag change finds both sides false
        // and returns.
        m_popover = nullptr;
        if (popover)
            popover->deleteLater();
        if (m_model)
            m_model->setStructureListShown(false);
    });
    m_popover->open();
}
