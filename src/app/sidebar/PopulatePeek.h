#pragma once

#include "records/AdminPage.h"
#include "records/Length.h"
#include "records/Structure.h"

#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;
class PeekRow;

/// The content of the populate peek: every live booking page of every live
/// availability, under the availability's name, from which the caller's
/// `pick` receives a page, its structure's id and optionally one of its lengths.
class PopulatePeek : public QWidget {
    Q_OBJECT

public:
    using Pick = std::function<void(const AdminPage& page, const QString& structureId, std::optional<Length> length)>;

    PopulatePeek(CalendarModel& model, double fontSize, Pick pick, QWidget* parent = nullptr);

    /// The structures listed: not archived, with at least one live page, in the model's order.
    static QList<Structure> listed(const QList<Structure>& structures);
    QList<PeekRow*> rows() const { return m_rows; }

private:
    QList<PeekRow*> m_rows;
};
