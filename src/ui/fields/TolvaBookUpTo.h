#pragma once

#include <QJsonValue>
#include <QString>
#include <QWidget>

#include <optional>

class MenuField;
class UnitStepper;

/// How far ahead time may be booked: a whole number and its unit, days or
/// working weeks. It keeps nothing: it shows the limits passed in (each unit
/// with its own stored count) and reports each change as a limits key and a
/// value through saved(); the owner writes it where it belongs.
class TolvaBookUpTo : public QWidget {
    Q_OBJECT

public:
    /// The limits the field shows, as the owner has them stored.
    struct Limits {
        /// "weeks" counts in working weeks; anything else, or none, in days.
        std::optional<QString> advanceBy;
        qint64 maxAdvanceDays = 0;
        /// Shown as 2 when none is stored.
        std::optional<qint64> maxAdvanceWeeks;
        friend bool operator==(const Limits&, const Limits&) = default;
    };
    /// What the field shows for some limits.
    struct Shown {
        bool weeks;
        double count;
        double maximum;
        QString unit;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    static Shown shown(const Limits& limits);

    explicit TolvaBookUpTo(const Limits& limits, QWidget* parent = nullptr);

    void setLimits(const Limits& limits);
    const Limits& limits() const { return m_limits; }
    UnitStepper* stepper() const { return m_stepper; }
    MenuField* unit() const { return m_unit; }

Q_SIGNALS:
    void saved(const QString& key, const QJsonValue& value);

private:
    void rebuildStepper();

    Limits m_limits;
    UnitStepper* m_stepper = nullptr;
    MenuField* m_unit;
};
