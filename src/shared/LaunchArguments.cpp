/*
 * Sorts the command line in one pass into the two named values and the remaining arguments.
 */
#include "shared/LaunchArguments.h"

using namespace Qt::StringLiterals;

LaunchArguments LaunchArguments::read(const QStringList& arguments)
{
    LaunchArguments read;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!optionsEnded && argument == u"--"_s) {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is not an option and lands in `rest` as something to open.
        const bool option = !optionsEnded && argument.size() > 1 && argument.startsWith(u'-');
        if (option && takesValue(argument)) {
            // The last argument has no value to take: it names nothing.
            if (i + 1 < arguments.size()) {
                std::optional<QString>& value = argument == u"-profile"_s ? read.profile : read.launchState;
                if (!value)
                    value = arguments.at(i + 1);
                // Skips the value even when an earlier one already counted, so it never reaches
                // `rest`. In "-profile -- x" the "--" is the profile's value and does not end the
                // options.
                ++i;
            }
            continue;
        }
        read.rest.append({ argument, option });
    }
    return read;
}

bool LaunchArguments::takesValue(const QString& option)
{
    return option == u"-profile"_s || option == u"-OVState"_s;
}
