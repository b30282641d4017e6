/*
 * Builds the one updater on first use, then returns it again.
 */
#include "app/AppUpdater.h"

AppUpdater& AppUpdater::shared()
{
    static AppUpdater updater;
    return updater;
}
