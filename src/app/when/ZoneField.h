#pragma once

#include "app/when/DropRowList.h"
#include "app/when/TypedField.h"
#include "base/Clock.h"

#include <QTimeZone>

#include <functional>
#include <optional>

/// One row of the zone list: the zone's name, its city and today's offset.
struct ZoneRow {
    QTimeZone zone;
    bool current = false;

    /// The zone's offset from GMT now: "GMT", "GMT+1", "GMT−5" (a true minus
    /// sign), "GMT+5:30".
    static QString offset(const QTimeZone& zone, const QDateTime& now = ::Clock::shared().now());
    /// The last part of the identifier with "_" as spaces; the identifier
    /// itself when it has no parts.
    static QString city(const QTimeZone& zone);
};

/// The drop-down list of the zone field: one row per zone, the field's zone
/// marked, at most eight rows high. A click picks a zone.
class ZoneList : public DropRowList {
    Q_OBJECT

public:
    using Pick = std::function<void(const QTimeZone& zone)>;

    ZoneList(QList<QTimeZone> zones, const QTimeZone& current, Pick pick, QWidget* parent = nullptr);
    void update(QList<QTimeZone> zones, const QTimeZone& current, Pick pick);

    const QList<ZoneRow>& rows() const { return m_rows; }
    /// 260 wide; min(240, max(count, 1) × 26 + 8) high.
    QSize sizeHint() const override;

protected:
    qsizetype rowCount() const override { return m_rows.size(); }
    bool isMarked(qsizetype row) const override { return m_rows[row].current; }
    void paintRows(QPainter& painter, qsizetype first, qsizetype last) override;
    void pickRow(qsizetype row) override;

private:
    QList<ZoneRow> m_rows;
    Pick m_pick;
};

/// The time zone field of the when rows: shows a zone by name, reads a
/// typed zone, and lists the common or the matching zones.
class ZoneField : public TypedField {
    Q_OBJECT

public:
    using Pick = std::function<void(const QTimeZone& zone)>;

    ZoneField(const QTimeZone& zone, Pick pick, QWidget* parent = nullptr);
    void setZone(const QTimeZone& zone);
    QTimeZone zone() const { return m_zone; }

    /// The zone's generic name in the user's locale, else its identifier.
    static QString name(const QTimeZone& zone);

private:
    QTimeZone m_zone;
    Pick m_pick;
};
