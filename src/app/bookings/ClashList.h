#pragma once

#include "records/ResourceBooking.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class CalendarModel;
class QVBoxLayout;

/// The other resource bookings that one resource booking clashes with, one
/// line each ("Who · 09:00–10:00 · Pencilled"), read from the server one
/// request at a time in the order of `ids` once the list is shown. A booking
/// that can't be read is left out silently. Each run reads through the
/// bookings section under the scope current when it began, and ends with it.
/// Only a run that was not overtaken (by new ids, the list going away or its
/// scope ending) writes `others`, once, at its end.
class ClashList : public QWidget {
    Q_OBJECT

public:
    ClashList(std::optional<QString> resource, QStringList ids, QWidget* parent = nullptr);

    const QList<ResourceBooking>& others() const { return m_others; }
    QStringList ids() const { return m_ids; }
    /// New ids start a new run (the running one is dropped).
    void setIds(const QStringList& ids);
    QStringList lines() const;
    /// "Who · 09:00–10:00 · Pencilled"; "—" for a booking naming nobody.
    static QString line(const ResourceBooking& booking);

Q_SIGNALS:
    void othersChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> run();

    std::optional<QString> m_resource;
    QStringList m_ids;
    QList<ResourceBooking> m_others;
    quint64 m_run = 0;
    bool m_started = false;
    QVBoxLayout* m_layout;
};
