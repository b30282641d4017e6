#pragma once

#include "app/when/DropRowList.h"
#include "app/when/TypedField.h"
#include "base/Calendar.h"

#include <QTimeZone>

#include <functional>
#include <optional>

/// How the time field and its list write a time: the locale's short time
/// in one zone, hours and minutes ("9:15 AM", "09:15").
struct TimeFormat {
    QTimeZone zone;
    QLocale locale;

    QString write(const QDateTime& time) const;
    /// The locale's short time pattern without seconds or their fractions
    /// (some locales, the C locale among them, write "HH:mm:ss" there), each
    /// dropped with the separator before it.
    static QString pattern(const QLocale& locale);
    /// A date or time pattern without its seconds fields.
    static QString withoutSeconds(const QString& format);
};

/// The drop-down list of the time field: one row per offered time, the row
/// nearest the current time marked and centred. A click picks a row.
class TimeList : public DropRowList {
    Q_OBJECT

public:
    using Pick = std::function<void(const QDateTime& time)>;

    TimeList(QList<QDateTime> options, const QDateTime& current, std::optional<QDateTime> lengthFrom, TimeFormat format,
        Pick pick, QWidget* parent = nullptr);

    /// New inputs; the list scrolls to the marked row when that changes.
    void update(QList<QDateTime> options, const QDateTime& current, std::optional<QDateTime> lengthFrom,
        TimeFormat format, Pick pick);

    /// The index of the option nearest `current` (the earlier on a tie).
    static std::optional<qsizetype> marked(const QList<QDateTime>& options, const QDateTime& current);
    std::optional<qsizetype> markedRow() const { return m_marked; }
    const QList<QDateTime>& options() const { return m_options; }

    QSize sizeHint() const override;

protected:
    qsizetype rowCount() const override { return m_options.size(); }
    bool isMarked(qsizetype row) const override { return m_marked == row; }
    void paintRows(QPainter& painter, qsizetype first, qsizetype last) override;
    void pickRow(qsizetype row) override;

private:
    void centre();

    QList<QDateTime> m_options;
    QDateTime m_current;
    std::optional<QDateTime> m_lengthFrom;
    TimeFormat m_format;
    Pick m_pick;
    std::optional<qsizetype> m_marked;
};

/// The typed time field of the when rows: shows a time, previews typed text
/// in its list of times and hands typed text to `read` when typing ends.
class TimeField : public TypedField {
    Q_OBJECT

public:
    using Reading = std::function<std::optional<QDateTime>(const QString& text)>;
    using Pick = std::function<void(const QDateTime& time)>;

    TimeField(const QDateTime& time, QList<QDateTime> options, std::optional<QDateTime> lengthFrom,
        const Calendar& calendar, Reading reading, Read read, Pick pick, QWidget* parent = nullptr);

    void setTime(
        const QDateTime& time, QList<QDateTime> options, std::optional<QDateTime> lengthFrom, const Calendar& calendar);

    /// The format of times in `zone`.
    static TimeFormat format(const QTimeZone& zone);
    /// The start of `date`'s day and the 95 quarter hours after it that the
    /// calendar can form.
    static QList<QDateTime> quarters(const QDateTime& date, const Calendar& calendar);
    /// 96 end times, 15 minutes to 24 hours after `start`.
    static QList<QDateTime> ends(const QDateTime& start);

private:
    QDateTime m_time;
    QList<QDateTime> m_options;
    std::optional<QDateTime> m_lengthFrom;
    Calendar m_calendar;
    Reading m_reading;
    Pick m_pick;
};
