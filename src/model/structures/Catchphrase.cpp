/*
 * Makes "-"-joined names from typed text. Both makers strip accents with foldedDiacritics;
 * catchphrase then keeps letters, marks and digits of any script, while pageSlug keeps only ASCII
 * ones. freePageSlug takes such a slug and the ones in use, and returns one that is within the
 * length limit and not among them.
 */
#include "model/structures/Catchphrase.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

bool catchphraseKeeps(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

QString catchphraseTrimmedDashes(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u'-')
        ++begin;
    while (end > begin && text[end - 1] == u'-')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString foldedDiacritics(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
            folded.append(c);
    // Composed again because the decomposition also splits characters that carry no accent, such
    // as Hangul syllables.
    return folded.normalized(QString::NormalizationForm_C);
}

QString catchphrase(const QString& text)
{
    const QString folded = foldedDiacritics(text).toLower();
    QStringList pieces;
    QString piece;
    // Surrogate pairs are read as whole characters, so letters beyond the
    // basic plane stay letters.
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const char32_t code = folded.at(i).isHighSurrogate() && i + 1 < folded.size()
            ? QChar::surrogateToUcs4(folded.at(i), folded.at(i + 1))
            : folded.at(i).unicode();
        const qsizetype width = code > 0xFFFF ? 2 : 1;
        const bool keeps
            = code > 0xFFFF ? (QChar::isLetterOrNumber(code) || QChar::isMark(code)) : catchphraseKeeps(folded.at(i));
        if (keeps) {
            piece.append(folded.mid(i, width));
        } else if (!piece.isEmpty()) {
            // A run of separators closes one piece only, so "Team & Sync!" gives "team-sync" with
            // no doubled or trailing "-".
            pieces.append(piece);
            piece.clear();
        }
        // The loop steps by one itself; this skips the second half of a surrogate pair.
        i += width - 1;
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces.join(u'-');
}

QString pageSlug(const QString& title)
{
    static const QRegularExpression outside(u"[^a-z0-9]+"_s);
    QString slug = foldedDiacritics(title.toLower());
    slug.replace(outside, u"-"_s);
    return catchphraseTrimmedDashes(slug);
}

QString freePageSlug(const QString& slug, const QSet<QString>& taken)
{
    // A cut may end in "-", and a name without Latin letters leaves nothing:
    // neither is an address the booking link can end in.
    QString base = slug.left(pageSlugLength);
    while (base.endsWith(u'-'))
        base.chop(1);
    if (base.isEmpty())
        base = u"book"_s;
    QString free = base;
    for (int n = 2; taken.contains(free); ++n) {
        const QString suffix = u'-' + QString::number(n);
        // Cut anew from `base` each round, so suffixes don't pile up: 40 characters keep 38 before
        // "-2" and 37 before "-10".
        QString stem = base.left(pageSlugLength - suffix.size());
        while (stem.endsWith(u'-'))
            stem.chop(1);
        free = stem + suffix;
    }
    return free;
}
