/*
 * Builds a day's weekday and number texts and centres them as one group in the layer's frame.
 * configure() rebuilds and measures the texts when its key changes and then resets the placed
 * width, which makes place() run in the same call. When only the width differs, place() reuses the
 * stored sizes, so a resize sets no text again. The sizes come from a cache shared by all
 * instances.
 */
#include "canvas/DateLayer.h"

#include "base/RGB.h"
#include "canvas/TextLayer.h"
#include "canvas/TextSetter.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QHash>
#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString flag(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

/// The set size of a one-line text of one run. The few weekday names and day
/// numbers come back week after week: each is set once per style.
QSizeF measure(const RichText& text)
{
    // The cache key describes a single run, so other texts are measured afresh each time.
    if (text.runs.size() != 1)
        return TextSetter(text, TextStyle(), 0).size();
    static QHash<QString, QSizeF> known;
    const TextRun& run = text.runs.front();
    // Colour is left out of the key because it does not alter the size, so dimmed and plain texts
    // share an entry.
    const QString key = run.font.key() + u'|' + run.text;
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    const QSizeF size = TextSetter(text, TextStyle(), 0).size();
    // Emptying the whole table bounds its growth; entries are returned by value, so no caller
    // holds one that is cleared.
    if (known.size() >= 512)
        known.clear();
    known.insert(key, size);
    return size;
}

} // namespace

DateLayer::DateLayer()
    : m_weekday(TextLayer::make())
    , m_number(TextLayer::make())
    , m_pill(Layer::make())
{
    m_pill->setName(u"pill"_s);
    m_weekday->setName(u"weekday"_s);
    m_number->setName(u"number"_s);
    addSublayer(m_pill);
    addSublayer(m_weekday);
    addSublayer(m_number);
    m_pill->setCornerRadius(7);
    setAction(LayerKey::Frame, nullptr);
}

QString DateLayer::keyOf(const QDateTime& date, bool today, bool past, bool dark, double scale, bool narrow)
{
    // Seventeen significant digits tell any two doubles apart, so nearby scales do not end up
    // sharing a key.
    const double seconds = double(date.toMSecsSinceEpoch()) / 1000.0;
    return QStringList { QString::number(seconds, 'g', 17), flag(today), flag(past), flag(dark),
        QString::number(scale, 'g', 17), flag(narrow) }
        .join(u'|');
}

void DateLayer::configure(const QDateTime& date, bool today, bool past, bool dark, double scale, bool narrow)
{
    const bool black = dark && Theme::blackDark();
    const Inputs inputs { date.toMSecsSinceEpoch(), today, past, dark, black, scale, narrow };
    const bool same = m_inputs == inputs;
    m_inputs = inputs;
    // keyOf() has no input for the black ground, so it is appended here; without it, switching
    // that ground would leave the old ink in place. Equal inputs reuse the stored key and skip the
    // formatting.
    const QString key
        = same ? m_key : keyOf(date, today, past, dark, scale, narrow) + (black ? u"|black"_s : QString());
    if (key != m_key || !m_made) {
        m_key = key;
        // No frame has a width of -1, so the check at the end places the new texts even if the
        // width is unchanged.
        m_placedWidth = -1;
        // The user's zone and locale, without making a whole calendar (its
        // zone is read from the system each time) for every date shown.
        const QLocale locale;
        const QDate day = date.toLocalTime().date();
        const QFont weekdayFont = today ? TextLayer::systemFont(11, QFont::Bold) : TextLayer::systemFont(12);
        const QColor weekdayColour = today ? toColor(RGB::now()) : Theme::weekdayInk(dark, past);
        const QString weekdayName
            = locale.dayName(day.dayOfWeek(), narrow ? QLocale::NarrowFormat : QLocale::ShortFormat);
        const QColor numberColour = today ? QColor(255, 255, 255) : Theme::dayNumberInk(dark, past);
        Made made;
        made.w = RichText(weekdayName, weekdayFont, weekdayColour);
        made.n = RichText(locale.toString(day.day()), TextLayer::systemFont(13, QFont::DemiBold), numberColour);
        made.ws = measure(made.w);
        made.ns = measure(made.n);
        m_weekday->setContentsScale(scale);
        m_number->setContentsScale(scale);
        m_weekday->setString(made.w);
        m_number->setString(made.n);
        // The weekday is secondary to its number, and a past day is dimmed whole; today's are labels.
        m_weekday->setInkDimmed(!today);
        m_number->setInkDimmed(past && !today);
        // An invalid colour stands for "no pill": place() tests this fill to choose its gap and
        // padding, so it must be set before place() runs.
        m_pill->setFillColor(today ? toColor(RGB::now()) : QColor());
        m_made = std::move(made);
    }
    if (m_made && frame().width() != m_placedWidth) {
        m_placedWidth = frame().width();
        place();
    }
}

// Needs m_made to be set. In a frame 100 wide, a weekday 24 wide and a number 15 wide with a pill
// give 24 + 1 + 26 = 51, so the group starts at 24.5, the pill at 49.5 and the number at 55.
void DateLayer::place()
{
    const Made& made = *m_made;
    const bool hasPill = m_pill->fillColor().isValid();
    const double gap = hasPill ? 1 : 4;
    const double pad = hasPill ? 5.5 : 0;
    const double pillWidth = made.ns.width() + 2 * pad;
    const double total = made.ws.width() + gap + pillWidth;
    const double left = (frame().width() - total) / 2;
    const double mid = frame().height() / 2 + 4;
    // The rounding up and the extra point give the text slack on its right; centring uses the
    // measured width, so the slack does not shift the group.
    m_weekday->setFrame(
        QRectF(left, mid - made.ws.height() / 2, std::ceil(made.ws.width()) + 1, std::ceil(made.ws.height())));
    // The pill is framed even when it has no fill, because the number takes its left edge from it.
    m_pill->setFrame(QRectF(left + made.ws.width() + gap, mid - 10, pillWidth, 20));
    m_number->setFrame(QRectF(m_pill->frame().left() + pad, mid - 1 - made.ns.height() / 2,
        std::ceil(made.ns.width()) + 1, std::ceil(made.ns.height())));
}
