// PopulatePeek: the live pages of the live availabilities, grouped by availability.
#include "app/sidebar/PopulatePeek.h"

#include "app/sidebar/BookableSlotsRow.h"
#include "app/sidebar/PeekRow.h"
#include "model/core/CalendarModel.h"
#include "model/structures/StructuresSection.h"
#include "ui/list/ListHeadings.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// A structure whose pages are all not live is left out too, so the constructor never adds a
// heading with no rows under it.
QList<Structure> PopulatePeek::listed(const QList<Structure>& structures)
{
    QList<Structure> result;
    for (const Structure& structure : structures)
        if (structure.status != u"archived"_s && !structure.livePages().isEmpty())
            result.append(structure);
    return result;
}

// Reads the model once and doesn't observe it: later changes show only in a newly built peek. With
// nothing to list, the layout holds just its stretch.
PopulatePeek::PopulatePeek(CalendarModel& model, double fontSize, Pick pick, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(2);
    setMinimumWidth(240);
    const QList<Structure> structures = listed(model.structures().list());
    for (qsizetype i = 0; i < structures.size(); ++i) {
        const Structure& structure = structures[i];
        // The gap goes between groups, so the first heading stays at the top margin.
        if (i > 0)
            layout->addSpacing(8);
        layout->addWidget(new ListHeading(structure.name, fontSize - 2, this));
        for (const AdminPage& page : structure.livePages()) {
            // The handlers capture the page and id by value, because the local list they come from
            // is gone once the constructor returns.
            const QString id = structure.id;
            auto* row = new PeekRow(
                page.title, fontSize, BookableSlotsRow::offered(page), false,
                [pick, page, id] {
                    if (pick)
                        pick(page, id, std::nullopt);
                },
                [pick, page, id](const Length& length) {
                    if (pick)
                        pick(page, id, length);
                },
                std::nullopt, {}, this);
            layout->addWidget(row);
            m_rows.append(row);
        }
    }
    // Takes up spare height, so the rows stay together at the top.
    layout->addStretch(0);
}
