#include "app/update/SwapScript.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace swapscript {

const QString& text()
{
    // Waits for the application, moves the old folder aside, the new one into
    // place (or the old one back), and removes the staging folder only while
    // an install folder stands at the destination: when both moves fail, the
    // old build in the staging folder is the only copy and stays. The old
    // build's place is a name nothing in the staging folder has (the new
    // folder may itself be called "old"), so the move renames it.
    static const QString script = QStringList {
        u"pid=\"$1\"; new=\"$2\"; dest=\"$3\"; staging=\"$4\"; waits=\"$5\""_s,
        u"shift 5"_s,
        u"i=0"_s,
        u"while kill -0 \"$pid\" 2>/dev/null; do"_s,
        u"  i=$((i + 1)); [ \"$i\" -gt \"$waits\" ] && { rm -rf \"$staging\"; exit 1; }"_s,
        u"  sleep 0.2"_s,
        u"done"_s,
        u"old=\"$staging/old\""_s,
        u"while [ -e \"$old\" ] || [ -L \"$old\" ]; do old=\"$old-\"; done"_s,
        u"if mv \"$dest\" \"$old\"; then"_s,
        u"  if mv \"$new\" \"$dest\"; then"_s,
        u"    rm -rf \"$old\""_s,
        u"  else"_s,
        u"    mv \"$old\" \"$dest\""_s,
        u"  fi"_s,
        u"fi"_s,
        u"[ -e \"$dest\" ] || exit 2"_s,
        u"rm -rf \"$staging\""_s,
        u"\"$dest/bin/tolva\" \"$@\" </dev/null >/dev/null 2>&1 &"_s,
    }.join(u'\n');
    return script;
}

QStringList shellArguments(const Arguments& arguments)
{
    QStringList list { u"-c"_s, text(), u"tolva-update"_s, QString::number(arguments.pid), arguments.staged,
        arguments.dest, arguments.staging, QString::number(arguments.waits) };
    list += arguments.relaunch;
    return list;
}

std::optional<qint64> start(const Arguments& arguments, const std::optional<QProcessEnvironment>& environment)
{
    QProcess process;
    process.setProgram(u"/bin/sh"_s);
    process.setArguments(shellArguments(arguments));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (environment)
        process.setProcessEnvironment(*environment);
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return std::nullopt;
    return pid;
}

} // namespace swapscript
