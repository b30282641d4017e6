/*
 * Offers the half hours and a none entry in a menu, and turns the picked id into an optional time.
 * An empty id stands for none in both directions: value_or() makes it on the way in, and the
 * changed handler turns it back into nullopt on the way out.
 */
#include "ui/fields/TimeOfDayField.h"

#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

TimeOfDayField::TimeOfDayField(const std::optional<QString>& value, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_menu(new MenuField(options(value), std::nullopt, value.value_or(QString())))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_menu);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_menu, &MenuField::changed, this,
        [this](const QString& id) { Q_EMIT saved(id.isEmpty() ? std::nullopt : std::optional<QString>(id)); });
}

const QStringList& TimeOfDayField::halfHours()
{
    static const QStringList times = [] {
        QStringList list;
        // Entry 19 gives 19 / 2 = 9 and 30 * 1 = 30, so "09:30".
        for (int i = 0; i < 48; ++i)
            list += QString::asprintf("%02d:%02d", i / 2, 30 * (i % 2));
        return list;
    }();
    return times;
}

QList<MenuField::Option> TimeOfDayField::options(const std::optional<QString>& value)
{
    QStringList times = halfHours();
    if (value && !times.contains(*value)) {
        times.append(*value);
        // Zero-padded text sorts in time order, so "09:15" lands between "09:00" and "09:30".
        std::sort(times.begin(), times.end());
    }
    QList<MenuField::Option> list { { QString(), u"\u2013"_s } };
    for (const QString& time : times)
        list.append({ time, time });
    return list;
}

void TimeOfDayField::setValue(const std::optional<QString>& value)
{
    if (value == m_value)
        return;
    m_value = value;
    // The options go first, so that an off-list time is present when it is selected.
    m_menu->setOptions(options(value), std::nullopt);
    m_menu->setSelected(value.value_or(QString()));
}
