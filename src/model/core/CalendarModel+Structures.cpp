// CalendarModel: the server data the model holds: the overview, events and layers.
#include "model/core/CalendarModel.h"

// ---- Stored values ----

void CalendarModel::setOverview(const std::optional<Overview>& overview)
{
    store(m_overview, overview, Field::Overview);
}
void CalendarModel::setEvents(const QList<CalendarEvent>& events)
{
    store(m_events, events, Field::Events);
}
void CalendarModel::setLayers(const QList<StructureLayer>& layers)
{
    store(m_layers, layers, Field::Layers);
}
