#pragma once

// Where the suites keep the pictures they draw (screenshots of views in both
// schemes) for people to look at: $TOLVA_ARTEFACTS, which CTest sets to the
// build folder's "artifacts", else "artefacts" in the working folder.

#include <QDir>
#include <QImage>
#include <QString>
#include <QtDebug>

namespace Artefacts {

inline QString folder()
{
    const QString folder = qEnvironmentVariableIsSet("TOLVA_ARTEFACTS")
        ? qEnvironmentVariable("TOLVA_ARTEFACTS")
        : QDir::current().filePath(QStringLiteral("artefacts"));
    QDir().mkpath(folder);
    return folder;
}

/// Saves `image` as `name` (a file name ending in ".png") in the folder.
inline bool keep(const QImage& image, const QString& name)
{
    if (image.isNull())
        return false;
    const QString path = QDir(folder()).filePath(name);
    if (!image.save(path, "PNG"))
        return false;
    qInfo().noquote() << "picture:" << path;
    return true;
}

} // namespace Artefacts
