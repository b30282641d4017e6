/*
 * Builds the application's fonts from two sources: the system's general font, and a display face
 * registered from a directory of font files. The named styles go through `cached`, which keeps one
 * font each and rebuilds it when the face generation changes. The display face is looked up lazily
 * by `frauncesFamily`, and the result, found or not, is remembered in `Face` until
 * `resetForTesting` clears it. `digits` keeps its own table, by size and weight, outside that
 * scheme.
 */
#include "ui/style/TolvaFont.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The static instances the face ships as, by weight axis value.
constexpr std::array<int, 9> instanceWeights { 100, 200, 300, 400, 500, 600, 700, 800, 900 };

struct Face {
    QString directory = TolvaFont::defaultDirectory();
    // Two levels tell "not looked up" from "looked up and absent", so a missing face does not
    // cause a directory search on each call.
    std::optional<std::optional<QString>> family; // outer: looked up yet; inner: found
    int generation = 0; // bumped by a reset, so cached styles are rebuilt
};

Face& face()
{
    static Face state;
    return state;
}

// Registers the face's files once and answers its family name, if any.
const std::optional<QString>& frauncesFamily()
{
    Face& f = face();
    if (f.family)
        return *f.family;
    std::optional<QString> found;
    const QDir directory(f.directory);
    // Sorting by name makes the file that supplies the family name the same on every run.
    const QStringList files = directory.entryList({ u"Fraunces*.ttf"_s }, QDir::Files, QDir::Name);
    // Every file is registered, even once the name is known, because each static instance brings
    // its own weight. A file Qt cannot load yields no families and is passed over.
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(directory.filePath(file));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!found && !families.isEmpty())
            found = families.first();
    }
    f.family = found;
    return *f.family;
}

bool evenDigits(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(u'0');
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        // The advances are floating point, so they are compared with a tolerance.
        if (!qFuzzyCompare(metrics.horizontalAdvance(QChar(digit)), zero))
            return false;
    }
    return true;
}

QFont system(int size, std::optional<QFont::Weight> weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(size);
    font.setWeight(weight.value_or(QFont::Normal));
    return font;
}

// A style built once per face generation (the system styles never change,
// but rebuilding them with the heading keeps one rule for all).
template <typename Build> const QFont& cached(Build build)
{
    // Each lambda has a type of its own, so each style gets its own instantiation and its own
    // static entry. Passing one callable type for two styles would make them share a font.
    struct Entry {
        // Generations count from 0, so -1 forces a build on the first call.
        int generation = -1;
        QFont font;
    };
    static Entry entry;
    if (entry.generation != face().generation) {
        entry.font = build();
        entry.generation = face().generation;
    }
    return entry.font;
}

} // namespace

QFont TolvaFont::digits(int pixelSize, QFont::Weight weight)
{
    static QHash<int, QFont> made;
    // Size and weight share one integer: 12 px at weight 400 gives 12400, and 13 px gives 13400.
    // Weights below 1000 cannot run into the next size.
    const int key = pixelSize * 1000 + int(weight);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    QFont font = system(pixelSize, weight);
    if (!evenDigits(font)) {
        for (const QString& family : { u"Inter"_s, u"DejaVu Sans"_s, u"Liberation Sans"_s, u"Noto Sans"_s }) {
            QFont other = font;
            other.setFamilies({ family });
            // Qt silently substitutes another font for a family that is not installed. Comparing
            // the resolved name keeps a substitute from being measured and accepted in its place.
            if (QFontInfo(other).family() == family && evenDigits(other)) {
                font = other;
                break;
            }
        }
    }
    // When no candidate qualifies, the system font itself is stored, so the search is not repeated
    // for this size and weight.
    made.insert(key, font);
    return font;
}

const QFont& TolvaFont::header1()
{
    return cached([] { return system(13, QFont::Medium); });
}

const QFont& TolvaFont::header2()
{
    return cached([] { return system(14, QFont::Bold); });
}

const QFont& TolvaFont::sectionTitle()
{
    return cached([] { return system(14, QFont::Normal); });
}

const QFont& TolvaFont::label()
{
    return cached([] { return system(12, std::nullopt); });
}

const QFont& TolvaFont::caption()
{
    return cached([] { return system(8, QFont::Light); });
}

const QFont& TolvaFont::field()
{
    return cached([] { return system(12, std::nullopt); });
}

const QFont& TolvaFont::button()
{
    return cached([] { return system(13, QFont::Medium); });
}

const QFont& TolvaFont::listItem()
{
    return cached([] { return system(12, std::nullopt); });
}

const QFont& TolvaFont::heading1()
{
    // Weight 248 lies 48 from 200 and 52 from 300, so the heading is drawn with the 200 instance.
    return cached([] { return fraunces(48, 248, 40, 1, 144); });
}

// Only size and weight affect the result. The size is rounded to whole pixels and kept at 1 or
// more, as a pixel size must be positive: 0.4 rounds to 0 and becomes 1.
QFont TolvaFont::fraunces(double size, double weight, double soft, double wonk, std::optional<double> opticalSize)
{
    Q_UNUSED(soft)
    Q_UNUSED(wonk)
    Q_UNUSED(opticalSize)
    const int pixels = std::max(1, int(std::lround(size)));
    const std::optional<QString>& family = frauncesFamily();
    if (!family) {
        QFont font(u"serif"_s);
        font.setStyleHint(QFont::Serif);
        font.setPixelSize(pixels);
        font.setWeight(QFont::Thin);
        return font;
    }
    QFont font(*family);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(nearestInstance(weight)));
    return font;
}

QList<TolvaFont::Axis> TolvaFont::frauncesAxes(
    double size, double weight, double soft, double wonk, std::optional<double> opticalSize)
{
    // Without an optical size the axis follows the font size: a size of 48 gives 48, while the
    // heading's explicit 144 is kept.
    return { { u"wght"_s, weight }, { u"SOFT"_s, soft }, { u"WONK"_s, wonk },
        { u"opsz"_s, opticalSize.value_or(size) } };
}

int TolvaFont::nearestInstance(double weight)
{
    // Ties go to the lighter instance, the display face's lighter look.
    int best = instanceWeights.front();
    for (int candidate : instanceWeights) {
        // The strict comparison over ascending weights is what settles ties: for 250, 200 is taken
        // first and 300, equally far, does not replace it. Values outside the range end at 100 or
        // 900.
        if (std::abs(candidate - weight) < std::abs(best - weight))
            best = candidate;
    }
    return best;
}

// Returns at once; the list of families is dropped, as only the filled database matters.
void TolvaFont::readAhead()
{
    // The database fills itself under its own lock on first use, from any thread.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

bool TolvaFont::hasFraunces()
{
    // Asking may itself register the face, if nothing has looked for it yet.
    return frauncesFamily().has_value();
}

void TolvaFont::resetForTesting(const QString& directory)
{
    Face& f = face();
    f.directory = directory;
    f.family.reset();
    // Without this step `cached` would go on returning a heading built from the previous
    // directory.
    ++f.generation;
}

QString TolvaFont::defaultDirectory()
{
    // The ":/" prefix is a Qt resource path, so the files are read from the application's
    // resources and not from disk.
    return u":/tolva/fonts"_s;
}

QFont TolvaFont::allSmallCaps(QFont font)
{
    // This setting shrinks only lowercase letters; capitals keep their full height, so the text
    // has to go through `allSmallCapsText` as well.
    font.setCapitalization(QFont::SmallCaps);
    return font;
}

QString TolvaFont::allSmallCapsText(const QString& text)
{
    return text.toLower();
}
