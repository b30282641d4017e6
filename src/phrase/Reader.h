#pragma once

#include "base/Calendar.h"
#include "phrase/EventPhrase.h"
#include "phrase/TextRange.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

/// The reader behind EventPhrase::parse: cuts a typed line into words, tries the matchers at each
/// word in a fixed order, applies every match to the phrase and makes the title from what is left.
/// A reader is made for one parse and dropped; only the constant word tables outlive it.
///
/// Contents, by the source file that implements each section:
/// - Reader.cpp: words, the matching loop, the title, accessors
/// - ReaderNumbers.cpp: numbers, unit words, amounts, capture groups
/// - ReaderDates.cpp: dates and date ranges
/// - ReaderClock.cpp: clock times and durations
/// - ReaderZones.cpp: time zones after a clock time
/// - ReaderRepeats.cpp: all-day, reminders, repeats and their ends, video calls
/// - ReaderPeople.cpp: e-mail addresses, known people, known places, locations
class Reader {
public:
    struct Word {
        QString text; // as typed, outer punctuation removed
        QString lower; // lower case; in an ordinary word U+2019 reads as an apostrophe
        TextRange range;
        bool quoted = false;

        bool capitalised() const;
        friend bool operator==(const Word&, const Word&) = default;
    };

    enum class Unit { minute, hour, day, week, month, year };

    using Apply = std::function<void(EventPhrase&)>;
    using End = std::function<void(EventPhrase::Repeat&)>;

    /// A matcher's answer: how many words it takes from where it was tried, and what it does.
    struct Match {
        int count = 1;
        EventPhrase::Kind kind = EventPhrase::Kind::date;
        bool kept = false;
        End ends; // a repeat end, carried out after all words are read
        Apply apply;
        End excludes = {}; // days left out of the repeat, carried out after all words are read
    };

    struct Amount {
        int count = 0;
        double amount = 0;
        Unit unit = Unit::minute;
    };

    struct DateReading {
        int count = 0;
        QDateTime day;
    };

    struct ClockReading {
        EventPhrase::Clock clock;
        int count = 1;
        bool bare = false; // a plain hour number: no minutes, no am/pm, no named time
    };

    struct ZoneReading {
        QTimeZone zone;
        int count = 0;
    };

    struct RepeatEnd {
        int count = 0;
        End end;
    };

    struct Weekdays {
        int count = 0;
        QStringList codes;
    };

    Reader(const QString& text, const QDateTime& now, const Calendar& cal, const QStringList& places,
        const QHash<QString, QString>& people);

    /// Reads the phrase; call once.
    EventPhrase read();

    /// The tokeniser.
    static QList<Word> words(const QString& text);

    std::optional<Match> match(int i, bool all) const;
    QString title(const QList<EventPhrase::Token>& tokens) const;

    int n() const { return int(m_words.size()); }
    /// The word's lower case, or the empty string outside the words or for a quoted word.
    const QString& lower(int i) const;
    const Word* word(int i) const;
    /// Whether a match (with `all` false) starts at word i.
    bool starts(int i) const;

    // Matchers, in the order they are tried.
    std::optional<Match> allDay(int i) const;
    std::optional<Match> reminder(int i) const;
    std::optional<Match> repeating(int i) const;
    std::optional<RepeatEnd> repeatEnd(int i) const;
    /// Days left out of a repeat that stands elsewhere in the phrase: *daily at 9 except weekends*.
    std::optional<Match> exclusion(int i) const;
    /// The words that leave days out (*except saturday and sunday*, *but weekends*) and those days.
    std::optional<Weekdays> excludedAt(int i) const;
    std::optional<Match> video(int i) const;
    std::optional<Match> dateRange(int i) const;
    std::optional<Match> date(int i) const;
    std::optional<Match> time(int i) const;
    std::optional<Match> duration(int i) const;
    std::optional<Match> email(int i) const;
    std::optional<Match> people(int i) const;
    std::optional<Match> location(int i) const;
    std::optional<Match> place(int i) const;

    // Dates.
    /// The date read at word i, lead words *on* and *the* included: its forms tried in order, the first that
    /// reads a date ending the reading.
    std::optional<DateReading> dateAt(int i) const;
    /// Where `dateAt` stands once past the lead words: the position tried, the first word after them and
    /// whether *the* was among them, with that word and the next (lower case).
    struct DateLead {
        int start = 0;
        int p = 0;
        bool the = false;
        const QString& w;
        const QString& x;
        /// A reading of `count` words from `p` on, the lead words counted too.
        DateReading finish(int count, const QDateTime& day) const { return { p - start + count, day }; }
        /// A reading that ends before word `end`.
        DateReading upTo(int end, const QDateTime& day) const { return { end - start, day }; }
    };
    /// A whole number of days, weeks, months or years ahead, its trailer (*from now*, *later*) read: the
    /// reading ends before word `end`.
    struct AmountAhead {
        int end = 0;
        Unit unit = Unit::day;
        qint64 count = 0;
    };
    // The forms of `dateAt`, in the order it tries them.
    DateLead dateLead(int i) const;
    /// *today*, *tomorrow* and their short forms (not after *the*), and *day after tomorrow*.
    std::optional<DateReading> namedDay(const DateLead& at) const;
    /// *this* or *next* with a weekday, *week*, *weekend*, *month* or *year*.
    std::optional<DateReading> thisOrNext(const DateLead& at) const;
    /// A weekday name `weekday` (not a plural) alone or with what follows it: *friday next*, *friday in 2
    /// weeks*, *friday week*, *friday 14 march*.
    DateReading weekdayDate(const DateLead& at, int weekday) const;
    /// *friday in 2 weeks*: that weekday in the week that holds the day so many weeks ahead.
    std::optional<DateReading> weekdayInWeeks(const DateLead& at, int weekday) const;
    std::optional<AmountAhead> amountAhead(const DateLead& at) const;
    /// The day `ahead` names; none when its weeks do not fit in days.
    std::optional<DateReading> dayAhead(const DateLead& at, const AmountAhead& ahead) const;
    /// An ordinal with a month name and a year (*5th of march 2026*), or after *the* a day of this month.
    std::optional<DateReading> ordinalDate(const DateLead& at) const;
    /// A month name with an ordinal and a year: *march 5th 2026*.
    std::optional<DateReading> monthDate(const DateLead& at) const;
    /// day/month[/year] and year-month-day.
    std::optional<DateReading> numericDate(const DateLead& at) const;
    QDateTime today() const;
    QDateTime days(qint64 count, const std::optional<QDateTime>& from = std::nullopt) const;
    QDateTime on(int weekday, bool nextWeek = false) const;
    /// Weekday number (1 = Sunday) and whether the word is a plural (*fridays*).
    static std::optional<std::pair<int, bool>> weekday(const QString& word);
    static std::optional<int> ordinal(const QString& word);
    std::pair<int, std::optional<int>> yearAt(int i) const;
    QDateTime calendarDate(qint64 day, qint64 month, std::optional<qint64> year) const;
    static const QHash<QString, int>& months();

    // Clock times.
    std::optional<ClockReading> clockAt(int i) const;
    bool countsSomething(int i) const;

    // Zones.
    std::optional<ZoneReading> zoneAt(int i) const;
    static std::optional<QTimeZone> zone(const QString& value);
    /// A zone a whole number of seconds from GMT; none beyond 18 hours either way.
    static std::optional<QTimeZone> fixedZone(qint64 seconds);
    static const QHash<QString, QString>& abbreviations();
    static const QHash<QString, QString>& cities();

    // Repeats.
    std::optional<Weekdays> weekdays(int i) const;
    static const QStringList& weekdayCodes();
    static const QStringList& allCodes();

    // People and places.
    static bool isEmail(const QString& text);
    std::optional<std::pair<int, QString>> placeAt(int i) const;

    // Numbers and amounts.
    static std::optional<double> number(const QString& word, bool articles);
    static std::optional<std::pair<Unit, double>> unit(const QString& word);
    std::optional<Amount> quantity(int i, bool articles = true) const;
    /// Capture groups 1… of the first match, the empty string for a group that took no part.
    static std::optional<QStringList> groups(const QRegularExpression& pattern, const QString& text);
    /// Whether the text begins with a digit: the numeric patterns cannot match otherwise, and most
    /// words are not numbers, so they are spared the pattern.
    static bool startsWithDigit(const QString& text) { return !text.isEmpty() && text.front().isDigit(); }

private:
    QString m_text;
    QDateTime m_now;
    Calendar m_cal;
    QList<QStringList> m_places;
    QStringList m_placeNames;
    QHash<QString, QString> m_people;
    QList<Word> m_words;
    QDateTime m_today;
    mutable std::vector<signed char> m_starts; // memo of starts(): -1 unknown
    mutable std::optional<QList<int>> m_dayRepeats; // memo of exclusion(): where repeats with days start
};
