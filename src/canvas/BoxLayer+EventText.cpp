// BoxLayer: the text layout of event-like boxes and its measuring helpers.
#include "canvas/BoxLayer.h"

#include "base/TimeText.h"
#include "canvas/TextSetter.h"
#include "grid/GridItem.h"
#include "ui/style/Color.h"
#include "ui/style/MarkGlyphs.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Text with votes pending is set one weight heavier than confirmed text, here and in timeFont().
QFont titleFont(EventTextSize size, bool voted)
{
    return TextLayer::systemFont(12 + eventTextSize::step(size), voted ? QFont::DemiBold : QFont::Medium);
}

QFont timeFont(EventTextSize size, bool voted)
{
    QFont font = TextLayer::systemFont(10 + eventTextSize::step(size), voted ? QFont::Medium : QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    return font;
}

TextStyle wrapped(double lineHeight)
{
    TextStyle style;
    style.wrap = true;
    style.lineHeight = lineHeight;
    return style;
}

} // namespace

// The result is never below 1, so a title with no measured height still takes a line. With lines
// of 14, a height of 28.3 comes to 2.01 after the slack and counts as three.
int BoxLayer::lineCount(double measuredHeight, double lineHeight)
{
    // A hundredth of a line of slack (and a hair more for rounding, so 28.14 of 14 is two lines).
    return std::max(1, int(std::ceil(measuredHeight / lineHeight - 0.01 - 1e-9)));
}

// An empty text or a line height of zero or less counts as one line, which also keeps lineCount()
// from dividing by zero.
int BoxLayer::lines(const RichText& text, double width, double height)
{
    if (text.isEmpty() || height <= 0)
        return 1;
    return lineCount(TextSetter(text, wrapped(height), width).size().height(), height);
}

// The index of the first character of line `line`, counted from 0. A line that does not exist
// gives the text's length, so that cutting there leaves nothing over. Width and line height must
// be those the title is drawn with, or the cut falls elsewhere than the drawn break.
qsizetype BoxLayer::lineStart(const RichText& text, double width, double height, int line)
{
    const TextSetter setter(text, wrapped(height), width);
    if (line < 0 || line >= setter.lineCount())
        return text.length();
    return setter.lineStarts()[size_t(line)];
}

RichText BoxLayer::voteMarks(int yes, int maybe, const QFont& font, const RGB& fill)
{
    // The wave dash and the check mark are missing from some fonts: the nearest one shown.
    const QString check = markglyphs::yes(font);
    const QString wave = markglyphs::maybe(font);
    RichText marks;
    // A negative count is taken as none.
    marks.append(check.repeated(std::max(0, yes)), font, toColor(voteYes().readableOn(fill, RGB::readableRatio)));
    marks.append(wave.repeated(std::max(0, maybe)), font, toColor(voteMaybe().readableOn(fill, RGB::readableRatio)));
    return marks;
}

// Works from the top down: the title takes as many whole lines as it needs and the height allows,
// then the time follows if a full line is left, with the votes beside it. Early returns handle
// boxes that are too thin, show only a time, or lack room for one title line. Frames are in the
// box's own coordinates.
BoxLayer::EventText BoxLayer::layoutEventText(
    const GridItem& item, QSizeF size, double indent, EventTextSize textSize, double scale)
{
    EventText out;
    for (TextPart* part : { &out.title, &out.titleTail, &out.time, &out.votes })
        part->contentsScale = scale;
    out.title.shown = true;
    out.title.wrapped = true;

    const double W = size.width();
    const double H = size.height();
    const bool voted = item.unconfirmed.has_value();
    const QColor c = toColor(item.text);
    const double titleLine = eventTextSize::titleLine(textSize);
    const double timeLine = eventTextSize::timeLine(textSize);
    const RichText timeText(clock(item.start), timeFont(textSize, voted), toColor(item.text, voted ? 0.85 : 1));

    const double A = std::max(0.0, W - indent - textRight);
    out.title.lineHeight = titleLine;
    out.time.lineHeight = timeLine;
    // Under 8 points of width the title is hidden and no text is laid out.
    if (A < 8) {
        out.title.shown = false;
        return out;
    }
    // The whole title lines that fit below the top margin. It can be negative in a very low box,
    // which the test for L < 1 also catches.
    const int L = item.timeOnly ? 0 : int(std::floor((H - textTop) / titleLine));

    // Puts the marks 5 points after the time on the same row. It reads out.time.shown, so that
    // must be set before the call. For a time 26.3 wide the marks start 32 points after the
    // indent; with A = 36 just 4 points would remain, and they stay hidden.
    auto placeVotes = [&](double top) {
        if (!item.unconfirmed || item.unconfirmed->yes + item.unconfirmed->maybe < 1 || !out.time.shown)
            return;
        QFont font = TextLayer::systemFont(10 + eventTextSize::step(textSize), QFont::DemiBold);
        const double x = indent + std::ceil(TextSetter(timeText, TextStyle(), 0).size().width()) + 5;
        out.votes.shown = x < indent + A - 4;
        out.votes.wrapped = false;
        out.votes.clips = true;
        out.votes.lineHeight = timeLine;
        out.votes.string = voteMarks(item.unconfirmed->yes, item.unconfirmed->maybe, font, item.fill);
        out.votes.frame = QRectF(x, top, std::max(0.0, indent + A - x), timeLine);
    };

    if (item.timeOnly) {
        out.title.shown = false;
        out.time.clips = true;
        out.time.wrapped = false;
        out.time.shown = H >= textTop + timeLine;
        out.time.string = timeText;
        out.time.frame = QRectF(indent, textTop, A, timeLine);
        placeVotes(textTop);
        return out;
    }

    const bool narrow = A < 36;
    out.title.clips = narrow;
    out.time.clips = narrow;

    if (L < 1) {
        // One shared line in the largest size that fits.
        EventTextSize fit = EventTextSize::Standard;
        // The last size that matches wins, so the sizes have to come in rising order. None larger
        // than the chosen one is taken, and Standard stays if no line fits the height.
        for (EventTextSize candidate : allEventTextSizes()) {
            if (rawValue(candidate) <= rawValue(textSize) && eventTextSize::titleLine(candidate) <= H)
                fit = candidate;
        }
        const double line = eventTextSize::titleLine(fit);
        RichText text(item.title, titleFont(fit, voted), c);
        text.append(u"  "_s, timeFont(fit, voted), toColor(item.text, voted ? 0.85 : 1));
        text.append(clock(item.start), timeFont(fit, voted), toColor(item.text, voted ? 0.85 : 1));
        out.title.wrapped = false;
        out.title.lineHeight = line;
        out.title.string = text;
        // Centred in the box, but no lower than the usual top margin: H = 20 with a line of 14
        // gives at most 3, and a box lower than its line gives 0.
        out.title.frame = QRectF(indent, std::min(textTop, std::max(0.0, (H - line) / 2)), A, line);
        out.time.shown = false;
        return out;
    }

    const RichText T(item.title, titleFont(textSize, voted), c);
    const int n = lines(T, A, titleLine);
    // The lines the title takes up; the time's position below is counted from it.
    const int k = narrow ? 1 : std::min(n, L);
    out.title.wrapped = !narrow && n <= L;
    out.title.string = T;
    out.title.frame = QRectF(indent, textTop, A, k * titleLine);
    if (!narrow && L < n && L > 1) {
        const qsizetype cut = lineStart(T, A, titleLine, L - 1);
        out.title.wrapped = true;
        out.title.string = T.mid(0, cut);
        out.title.frame = QRectF(indent, textTop, A, (k - 1) * titleLine);
        out.titleTail.shown = true;
        out.titleTail.wrapped = false;
        out.titleTail.lineHeight = titleLine;
        out.titleTail.string = T.mid(cut);
        out.titleTail.frame = QRectF(indent, textTop + (k - 1) * titleLine, A, titleLine);
    }

    const double yt = textTop + k * titleLine + timeGap;
    // The time appears only if its whole line fits, and the votes depend on it in turn.
    out.time.shown = H >= yt + timeLine;
    out.time.wrapped = false;
    out.time.string = timeText;
    out.time.frame = QRectF(indent, yt, A, timeLine);
    placeVotes(yt);
    return out;
}
