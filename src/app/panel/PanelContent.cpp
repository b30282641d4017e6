// The inspector's contents, made in one place.
#include "app/panel/PanelContent.h"

#include "app/panel/BookingView.h"
#include "app/panel/CardView.h"
#include "app/panel/EditPanel.h"
#include "app/panel/EventCard.h"
#include "app/panel/EventPanel.h"
#include "app/range/RangePanel.h"
#include "app/when/PhraseField.h"
#include "model/core/CalendarModel.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace inspectorcontent {

QWidget* eventCard(CalendarModel& model, const Selection& selection, const std::optional<EventDetail>& detail)
{
    auto* card = new InspectorCard(new InspectorView(model, selection, detail));
    card->setObjectName(u"eventCard"_s);
    // The properties mirror what the card shows, so code that gives the card another selection has
    // to set them again, as the functions below do.
    card->setProperty("selectionKey", selection.key);
    card->setProperty("hasDetail", detail.has_value());
    return card;
}

void updateEventCard(QWidget* card, const Selection& selection)
{
    // Widgets of another type are left alone. `hasDetail` keeps its value, because no detail comes
    // with this call.
    if (auto* inspector = qobject_cast<InspectorCard*>(card)) {
        inspector->view().setSelection(selection);
        inspector->setProperty("selectionKey", selection.key);
    }
}

namespace {

    /// A selection whose card another event's card may become: a plain event's.
    bool refillable(const Selection& selection)
    {
        // A hold that is not set counts as no hold. Any other kind of selection gives null here
        // and is refused.
        const auto* event = std::get_if<Selection::Event>(&selection.item);
        return event && !event->event.hold.value_or(false);
    }

} // namespace

bool refillEventCard(QWidget* card, const Selection& selection, const std::optional<EventDetail>& detail)
{
    auto* inspector = qobject_cast<InspectorCard*>(card);
    // Both the selection shown now and the new one must qualify. This is settled before the card
    // is touched, so on false it still shows its old event.
    if (!inspector || !refillable(inspector->view().selection()) || !refillable(selection))
        return false;
    inspector->view().retarget(selection, detail);
    inspector->setProperty("selectionKey", selection.key);
    inspector->setProperty("hasDetail", detail.has_value());
    return true;
}

QWidget* bookingForm(CalendarModel& model)
{
    return new BookingView(model);
}

QWidget* editPanel(CalendarModel& model)
{
    return new EditPanel(model);
}

QWidget* rangePanel(CalendarModel& model, bool leftOfRange)
{
    RangePanel::Hooks hooks;
    // The hooks are kept by the panel and can be called later, so the editor hook holds a guarded
    // pointer and returns an empty widget, not null, once the model is gone.
    QPointer<CalendarModel> weak(&model);
    hooks.makeEditor = [weak](const Selection& selection) -> QWidget* {
        if (!weak)
            return new QWidget;
        return eventCard(*weak, selection, std::nullopt);
    };
    hooks.updateEditor = [](QWidget* card, const Selection& selection) { updateEventCard(card, selection); };
    hooks.fit = [] { Inspector::shared().fit(); };
    hooks.titleFont = PhraseField::font();
    hooks.titleLine = PhraseField::line();
    return new RangePanel(model, leftOfRange, std::move(hooks));
}

void closeRangePanel(QWidget* content)
{
    // The cast fails for null and for other content, which makes the call harmless on whatever the
    // panel holds.
    if (auto* panel = qobject_cast<RangePanel*>(content))
        panel->leave();
}

} // namespace inspectorcontent
