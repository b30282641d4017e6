#pragma once

#include "ui/fields/MenuField.h"

#include <QWidget>

#include <optional>

/// Picks a time of day on the half hour ("09:30"), or none ("–"), from a
/// menu. A stored time off the half hours (09:15) stands among the others
/// in its place. It keeps no value: saved() reports the pick (none for "–")
/// and the caller passes the new value back.
class TimeOfDayField : public QWidget {
    Q_OBJECT

public:
    explicit TimeOfDayField(const std::optional<QString>& value, QWidget* parent = nullptr);

    /// 00:00, 00:30 … 23:30.
    static const QStringList& halfHours();
    /// The menu's options for `value`: "–" for none, then the times.
    static QList<MenuField::Option> options(const std::optional<QString>& value);

    std::optional<QString> value() const { return m_value; }
    void setValue(const std::optional<QString>& value);
    MenuField* menu() const { return m_menu; }

Q_SIGNALS:
    void saved(const std::optional<QString>& value);

private:
    std::optional<QString> m_value;
    MenuField* m_menu;
};
