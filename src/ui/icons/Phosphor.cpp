/*
 * Reads the named icons from one JSON file into a process-wide Set and turns them into Icons one
 * at a time. loaded() is the gate: it takes a lock, reads the file on the first call and then
 * returns the same Set, so icon(), names() and search() all pass through it. Parsed icons are
 * added after that lock is released, which is why icon() belongs to one thread while readAhead()
 * may do the reading on another.
 */
#include "ui/icons/Phosphor.h"

#include "base/Json.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QThreadPool>

#include <map>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(iconLog, "com.tolva.ui.icons", QtInfoMsg)

struct Set {
    QString file = Phosphor::defaultFile();
    bool loaded = false;
    QHash<QString, QByteArray> paths;
    QStringList names;
    std::map<QString, Icon> parsed;
};

Set& set()
{
    static Set state;
    return state;
}

// The table, or nothing when any value is not a string or the top is not an
// object. The outlines stay in UTF-8 until an icon is parsed.
std::optional<QHash<QString, QByteArray>> decode(const QByteArray& bytes, QString& problem)
{
    try {
        const json::Document document(bytes);
        const json::Value root = document.root();
        if (!root.isObject()) {
            problem = u"the top level is not an object"_s;
            return std::nullopt;
        }
        QHash<QString, QByteArray> paths;
        std::optional<QString> wrong;
        document.forEachMember(root, [&](const QString& name, quint32 node) {
            // The callback returns nothing that could end the walk, so after a wrong value the
            // rest is skipped and the first bad name is the one reported.
            if (wrong)
                return;
            if (!json::Value(document, node, nullptr).isString()) {
                wrong = name;
                return;
            }
            paths.insert(name, document.textBytes(node).toByteArray());
        });
        if (wrong) {
            problem = u"the value of \"%1\" is not a string"_s.arg(*wrong);
            return std::nullopt;
        }
        return paths;
    } catch (const json::DecodeError& error) {
        problem = error.message();
        return std::nullopt;
    }
}

Set& loaded()
{
    // The table is read once even when two threads ask first at the same moment.
    static QMutex loading;
    const QMutexLocker lock(&loading);
    Set& s = set();
    if (s.loaded)
        return s;
    // Set before the read, so a file that fails is not tried again and its warning is not
    // repeated.
    s.loaded = true;
    QFile file(s.file);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(iconLog).noquote() << "The named icon set" << s.file << "could not be read:" << file.errorString()
                                     << "- no named icons";
        return s;
    }
    QString problem;
    if (auto paths = decode(file.readAll(), problem)) {
        s.paths = std::move(*paths);
    } else {
        qCWarning(iconLog).noquote() << "The named icon set" << s.file << "is malformed:" << problem
                                     << "- no named icons";
    }
    // A QHash yields its keys in no fixed order, hence the sort.
    s.names = s.paths.keys();
    // Code-point order, as the names are compared byte for byte elsewhere.
    std::sort(s.names.begin(), s.names.end());
    return s;
}

} // namespace

std::optional<Icon> Phosphor::icon(const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    Set& s = loaded();
    if (const auto it = s.parsed.find(*name); it != s.parsed.end())
        return it->second;
    const auto path = s.paths.constFind(*name);
    if (path == s.paths.constEnd())
        return std::nullopt;
    return s.parsed.emplace(*name, Icon(QByteArrayView(*path), 256)).first->second;
}

void Phosphor::readAhead()
{
    // The task calls loaded() and leaves the parsed map alone, which has no lock.
    QThreadPool::globalInstance()->start([] { loaded(); });
}

const QStringList& Phosphor::names()
{
    return loaded().names;
}

const QStringList& Phosphor::pinned()
{
    // Nothing here checks these names against the set; for one it lacks, icon() gives nothing.
    static const QStringList names { u"briefcase"_s, u"bag-simple"_s, u"smiley"_s, u"calendar"_s, u"calendar-star"_s,
        u"calendar-dots"_s, u"calendar-heart"_s, u"heart"_s, u"users-three"_s, u"users"_s, u"flag"_s, u"handshake"_s,
        u"music-notes"_s, u"notepad"_s, u"laptop"_s, u"desktop"_s, u"globe"_s, u"speaker-high"_s, u"speaker-x"_s,
        u"video-camera"_s };
    return names;
}

QStringList Phosphor::search(const QString& query)
{
    const QString lowered = query.toLower();
    QStringList terms;
    // The empty pieces between double spaces yield no terms: "Calendar  -Dots" gives "calendar"
    // and "dots".
    for (const QString& piece : lowered.split(u' '))
        terms += piece.split(u'-', Qt::SkipEmptyParts);
    const QStringList& all = names();
    if (terms.isEmpty())
        return all;
    QStringList found;
    for (const QString& name : all) {
        // Terms match anywhere and in any order, so "dots cal" finds "calendar-dots".
        const bool hasAll = std::all_of(
            terms.cbegin(), terms.cend(), [&](const QString& term) { return name.contains(term, Qt::CaseSensitive); });
        if (hasAll)
            found.append(name);
    }
    return found;
}

QString Phosphor::defaultFile()
{
    return u":/tolva/icons/PhosphorIcons.json"_s;
}

void Phosphor::resetForTesting(const QString& file)
{
    set() = Set();
    set().file = file;
}

QStringList Phosphor::parsedNames()
{
    // Goes through set() and not loaded(), so asking does not trigger the read; the map's own
    // order makes the list sorted.
    QStringList names;
    for (const auto& [name, icon] : set().parsed)
        names.append(name);
    return names;
}
