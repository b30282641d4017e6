// WindowShot: one picture of the window once the first load has been drawn.
#include "app/WindowShot.h"

#include "model/core/CalendarModel.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

void save(QWidget& window, const QString& path)
{
    // QPixmap::save doesn't create missing folders, so the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QPixmap picture = window.grab();
    if (!picture.isNull() && picture.save(path, "PNG"))
        std::printf("Screenshot saved to %s\n", qPrintable(QFileInfo(path).absoluteFilePath()));
    else
        std::fprintf(stderr, "Could not save the screenshot to %s\n", qPrintable(path));
    std::fflush(stdout);
}

} // namespace

void saveWindowShot(QWidget& window, CalendarModel& model, const QString& path)
{
    QPointer<QWidget> target(&window);
    // The closure is copied into the observer and the timers. The shared flag makes one picture of
    // however many of them fire.
    auto done = std::make_shared<bool>(false);
    auto shoot = [target, path, done] {
        if (*done || !target)
            return;
        *done = true;
        save(*target, path);
    };
    // The drawing of a finished load settles within a moment.
    auto check = [&model, shoot] {
        // Not loading is also true before the first load begins, so a loaded range is required
        // too.
        if (model.connection() && model.loadedRange() && !model.loading())
            QTimer::singleShot(1500, &model, shoot);
    };
    model.observe(&window, { CalendarModel::Field::Loading, CalendarModel::Field::LoadedRange }, check);
    // The deadline for a load that does not finish. With the window as context, Qt drops the timer
    // when the window goes.
    QTimer::singleShot(30'000, &window, shoot);
}
