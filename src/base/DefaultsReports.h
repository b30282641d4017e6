#pragma once

#include <QObject>
#include <QString>

/// What the settings tell of their writes (`Defaults::reports()`), from the
/// thread that wrote the file, once its store's lock is let go.
class DefaultsReports : public QObject {
    Q_OBJECT

Q_SIGNALS:
    /// The settings file `path` couldn't be written (`failure`, in words the
    /// user may be shown); its changes are kept and written with the next.
    /// After a failure, an empty `failure` once the file is written again.
    void reported(const QString& path, const QString& failure);
};
