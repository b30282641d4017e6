// InspectorView: the guests, video, colour and reminder rows, which show
// nothing yet, and the rows of a new draft (its location and description).
#include "app/inspector/InspectorView.h"

using namespace Qt::StringLiterals;

QList<InspectorView::DetailRow> InspectorView::participantsRows(const EventDetail&)
{
    return {};
}

QList<InspectorView::DetailRow> InspectorView::videoRows(const EventDetail&)
{
    return {};
}

QList<InspectorView::DetailRow> InspectorView::colourRow(const EventDetail&)
{
    return {};
}

QList<InspectorView::DetailRow> InspectorView::notificationsRow(const EventDetail&)
{
    return {};
}

QList<InspectorView::DetailRow> InspectorView::draftDetails()
{
    // The draft sends its location and description when it is created.
    return { locationRow(std::nullopt), dividerRow(u"divider"_s), descriptionRow(std::nullopt, {}) };
}
