/*
 * Turns SVG path data into a QPainterPath. Parser::run() looks for a command letter, then step()
 * reads one group of arguments through the Scanner and draws it; a further group without a letter
 * repeats the command. The parser's current point must move with the path's, because relative
 * commands, arcs and mirrored control points are worked out from it. Arcs become cubic curves,
 * which also covers rotated ellipses. Bad input stops the parse: what was drawn so far is returned
 * and `complete` stays false.
 */
#include "ui/icons/SVGPath.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// A forward-only cursor over the bytes of the path data.
class Scanner {
public:
    // Keeps a view and no copy, so the bytes must outlive the scanner.
    explicit Scanner(QByteArrayView bytes)
        : m_b(bytes)
    {
    }

    bool atEnd() const { return m_i >= m_b.size(); }

    void skipSeparators()
    {
        while (!atEnd() && isSeparator(m_b[m_i]))
            ++m_i;
    }

    std::optional<char> peek() const
    {
        if (atEnd())
            return std::nullopt;
        return m_b[m_i];
    }

    void consume() { ++m_i; }

    // A sign, digits with at most one point, then an exponent only after a
    // digit; a second point or a sign starts the next number. Locale-free and
    // finite only; on failure the cursor returns to where the number began.
    std::optional<double> number()
    {
        skipSeparators();
        // For "7.5.25-3" successive calls give 7.5, .25 and -3: the second point and the minus
        // sign each end a number without a separator.
        const qsizetype start = m_i;
        if (!atEnd() && (m_b[m_i] == '+' || m_b[m_i] == '-'))
            ++m_i;
        bool digits = false;
        bool point = false;
        while (!atEnd()) {
            const char c = m_b[m_i];
            if (isDigit(c)) {
                digits = true;
                ++m_i;
            } else if (c == '.' && !point) {
                point = true;
                ++m_i;
            } else if ((c == 'e' || c == 'E') && digits) {
                // The exponent may turn out empty: "2e" is taken whole here, then from_chars stops
                // before the e, convert() refuses the text and the cursor goes back.
                ++m_i;
                if (!atEnd() && (m_b[m_i] == '+' || m_b[m_i] == '-'))
                    ++m_i;
                while (!atEnd() && isDigit(m_b[m_i]))
                    ++m_i;
                break;
            } else {
                break;
            }
        }
        if (!digits) {
            m_i = start;
            return std::nullopt;
        }
        const std::optional<double> value = convert(m_b.sliced(start, m_i - start));
        if (!value)
            m_i = start;
        return value;
    }

    // "0" or "1", needing no separator after it.
    std::optional<bool> flag()
    {
        skipSeparators();
        if (atEnd() || (m_b[m_i] != '0' && m_b[m_i] != '1'))
            return std::nullopt;
        // Exactly one byte is used, so "0110" reads as flags 0 and 1 followed by the number 10.
        // number() would take all four digits as one value.
        return m_b[m_i++] == '1';
    }

private:
    static bool isSeparator(char c) { return c == ' ' || c == ',' || c == '\n' || c == '\t' || c == '\r'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    static std::optional<double> convert(QByteArrayView text)
    {
        const char* first = text.data();
        const char* last = text.data() + text.size();
        if (first != last && *first == '+')
            ++first; // from_chars takes no plus sign
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        // The whole text must be used, and a value out of range such as 1e999 is refused, not
        // turned into infinity.
        if (error != std::errc() || end != last || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    QByteArrayView m_b;
    qsizetype m_i = 0;
};

// The signed angle from u to v, between -π and π: (1, 0) to (0, 1) gives atan2(1, 0), a quarter
// turn. The lengths cancel, so the vectors need not be of unit length.
double angleBetween(QPointF u, QPointF v)
{
    return std::atan2(u.x() * v.y() - u.y() * v.x(), u.x() * v.x() + u.y() * v.y());
}

// An elliptical arc from `from` to `to` as cubic segments of at most a quarter
// turn each, through the centre parameterisation of SVG 1.1's notes.
void arc(QPainterPath& path, QPointF from, QPointF to, double rx, double ry, double rotation, bool large, bool sweep)
{
    rx = std::abs(rx);
    ry = std::abs(ry);
    // With a radius of zero or both ends equal, the formulas below would divide by zero.
    if (rx == 0 || ry == 0 || from == to) {
        path.lineTo(to);
        return;
    }
    const double phi = rotation * std::numbers::pi / 180;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2;
    const double dy = (from.y() - to.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;

    // Radii too small to reach grow to fit; measured without squaring them,
    // which would lose radii below about 1e-154 to zero.
    const double scale = std::hypot(x1 / rx, y1 / ry);
    if (scale > 1) {
        rx *= scale;
        ry *= scale;
    }
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    // Rounding after the radii have grown can push the quotient just under zero, and max() keeps
    // the root real. For the half turn from (10, 6.25) to (2.5, 6.25) with radii 3.75, x1 is 3.75
    // and y1 is 0, so c is 0 and the centre is the chord's middle, (6.25, 6.25).
    double c = std::sqrt(std::max(0.0, (rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1) / (rx2 * y1 * y1 + ry2 * x1 * x1)));
    // Two ellipses fit the ends, with centres on opposite sides of the chord; the two flags
    // together pick one.
    if (large == sweep)
        c = -c;
    const double cx1 = c * rx * y1 / ry;
    const double cy1 = -c * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2;

    const QPointF startVector((x1 - cx1) / rx, (y1 - cy1) / ry);
    const QPointF endVector((-x1 - cx1) / rx, (-y1 - cy1) / ry);
    const double theta1 = angleBetween({ 1, 0 }, startVector);
    // atan2 gives the shorter way round. A full turn is added or taken off when `sweep` asks for
    // the other direction, so +90 degrees becomes -270 without sweep.
    double delta = angleBetween(startVector, endVector);
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;

    if (!std::isfinite(delta) || !std::isfinite(cx) || !std::isfinite(cy)) {
        // Beyond what a double holds (a radius near the smallest denormal,
        // ends past the largest number): no arc to draw.
        path.lineTo(to);
        return;
    }
    // A half turn gives 2 segments. The 1e-9 keeps a quarter turn that rounding left a hair too
    // long from being split in two, and max() keeps one segment for a tiny angle.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / segments;
    // Handle length for a cubic that follows the arc, about 0.5523 for a quarter turn. It takes
    // the sign of `step`, so backward arcs need no case of their own.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto point = [&](double theta) {
        return QPointF(cx + cosPhi * rx * std::cos(theta) - sinPhi * ry * std::sin(theta),
            cy + sinPhi * rx * std::cos(theta) + cosPhi * ry * std::sin(theta));
    };
    const auto deriv = [&](double theta) {
        return QPointF(-cosPhi * rx * std::sin(theta) - sinPhi * ry * std::cos(theta),
            -sinPhi * rx * std::sin(theta) + cosPhi * ry * std::cos(theta));
    };
    double theta = theta1;
    for (int i = 0; i < segments; ++i) {
        const double next = theta + step;
        path.cubicTo(point(theta) + k * deriv(theta), point(next) - k * deriv(next), point(next));
        theta = next;
    }
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The state of one parse; each command reads all its arguments before drawing.
class Parser {
public:
    explicit Parser(QByteArrayView bytes)
        : m_scanner(bytes)
    {
    }

    QPainterPath run(bool* complete)
    {
        // False until the end of the input is reached, so each early return reports failure.
        if (complete)
            *complete = false;
        while (true) {
            m_scanner.skipSeparators();
            const std::optional<char> next = m_scanner.peek();
            if (!next) {
                if (complete)
                    *complete = true;
                return m_path;
            }
            if (isLetter(*next)) {
                m_command = *next;
                m_scanner.consume();
            } else if (m_command == 0) {
                // Arguments with no command to belong to, at the start or after a Z, end the
                // parse.
                return m_path;
            }
            if (!step())
                return m_path;
        }
    }

private:
    // One group of arguments of the current command; false stops the parse.
    bool step()
    {
        const bool relative = m_command >= 'a' && m_command <= 'z';
        const QPointF base = relative ? m_p : QPointF();
        const auto pt = [&](double x, double y) { return QPointF(base.x() + x, base.y() + y); };

        switch (upper(m_command)) {
        case 'M': {
            const auto xy = pair();
            if (!xy)
                return false;
            m_p = m_s = pt(xy->x(), xy->y());
            m_path.moveTo(m_p);
            // Further pairs after a move are lines: "M2 8 12 2" moves to (2, 8) and draws to (12,
            // 2).
            m_command = relative ? 'l' : 'L';
            clearControls();
            return true;
        }
        case 'L': {
            const auto xy = pair();
            if (!xy)
                return false;
            lineTo(pt(xy->x(), xy->y()));
            return true;
        }
        case 'H': {
            const auto x = m_scanner.number();
            if (!x)
                return false;
            lineTo({ relative ? m_p.x() + *x : *x, m_p.y() });
            return true;
        }
        case 'V': {
            const auto y = m_scanner.number();
            if (!y)
                return false;
            lineTo({ m_p.x(), relative ? m_p.y() + *y : *y });
            return true;
        }
        case 'C': {
            // When a group breaks off, the later reads yield nothing and the step fails before
            // anything is drawn.
            const auto c1 = pair();
            const auto c2 = c1 ? pair() : std::nullopt;
            const auto end = c2 ? pair() : std::nullopt;
            if (!end)
                return false;
            cubicTo(pt(c1->x(), c1->y()), pt(c2->x(), c2->y()), pt(end->x(), end->y()));
            return true;
        }
        case 'S': {
            const auto c2 = pair();
            const auto end = c2 ? pair() : std::nullopt;
            if (!end)
                return false;
            // The last control point mirrored through the current point: (8, 6) through (10, 10)
            // gives (12, 14). Without a cubic just before, the current point itself serves.
            const QPointF c1 = m_c ? 2 * m_p - *m_c : m_p;
            cubicTo(c1, pt(c2->x(), c2->y()), pt(end->x(), end->y()));
            return true;
        }
        case 'Q': {
            const auto c = pair();
            const auto end = c ? pair() : std::nullopt;
            if (!end)
                return false;
            quadTo(pt(c->x(), c->y()), pt(end->x(), end->y()));
            return true;
        }
        case 'T': {
            const auto end = pair();
            if (!end)
                return false;
            // quadTo() stores this mirrored point in turn, so a run of T commands keeps mirroring
            // the one before.
            quadTo(m_q ? 2 * m_p - *m_q : m_p, pt(end->x(), end->y()));
            return true;
        }
        case 'A':
            return arcStep(pt);
        case 'Z':
            m_path.closeSubpath();
            m_p = m_s;
            clearControls();
            m_command = 0;
            m_scanner.skipSeparators();
            // Z takes no arguments and so cannot repeat: a letter or the end must follow, and "Z5"
            // stops the parse.
            return !m_scanner.peek() || isLetter(*m_scanner.peek());
        default:
            return false;
        }
    }

    template <typename Absolute> bool arcStep(const Absolute& pt)
    {
        const auto rx = m_scanner.number();
        const auto ry = rx ? m_scanner.number() : std::nullopt;
        const auto rotation = ry ? m_scanner.number() : std::nullopt;
        const auto large = rotation ? m_scanner.flag() : std::nullopt;
        const auto sweep = large ? m_scanner.flag() : std::nullopt;
        const auto end = sweep ? pair() : std::nullopt;
        if (!end)
            return false;
        const QPointF to = pt(end->x(), end->y());
        arc(m_path, m_p, to, *rx, *ry, *rotation, *large, *sweep);
        m_p = to;
        clearControls();
        return true;
    }

    std::optional<QPointF> pair()
    {
        const auto x = m_scanner.number();
        const auto y = x ? m_scanner.number() : std::nullopt;
        if (!y)
            return std::nullopt;
        return QPointF(*x, *y);
    }

    void lineTo(QPointF to)
    {
        m_path.lineTo(to);
        m_p = to;
        clearControls();
    }

    void cubicTo(QPointF c1, QPointF c2, QPointF to)
    {
        m_path.cubicTo(c1, c2, to);
        m_p = to;
        m_c = c2;
        // At most one of m_c and m_q is set, so an S after a Q, or a T after a C, mirrors nothing.
        m_q.reset();
    }

    void quadTo(QPointF c, QPointF to)
    {
        m_path.quadTo(c, to);
        m_p = to;
        m_q = c;
        m_c.reset();
    }

    void clearControls()
    {
        m_c.reset();
        m_q.reset();
    }

    QPainterPath m_path;
    Scanner m_scanner;
    char m_command = 0;
    QPointF m_p;
    QPointF m_s;
    std::optional<QPointF> m_c;
    std::optional<QPointF> m_q;
};

} // namespace

QPainterPath SVGPath::parse(QByteArrayView bytes, bool* complete)
{
    return Parser(bytes).run(complete);
}

QPainterPath SVGPath::parse(QStringView text, bool* complete)
{
    // The temporary UTF-8 copy lives until the full expression ends, by which time the path has
    // been built and no longer needs it.
    return parse(QByteArrayView(text.toUtf8()), complete);
}
