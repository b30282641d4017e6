#pragma once

#include "base/Json.h"

#include <QString>

#include <optional>

/// Which build of the server software runs, and how the server's own
/// software updater stands.
struct SystemInfo {
    struct Build {
        QString version;
        std::optional<QString> channel; ///< the release channel it follows

        static Build decode(const json::Value& value);
    };

    /// The state of the updater and the outcome of its last run.
    struct Updater {
        /// The build the updater offers.
        struct Available {
            QString version;

            static Available decode(const json::Value& value);
        };

        /// How the updater's last run ended.
        struct Last {
            std::optional<QString> outcome; ///< "failed" and "rolled-back" mark a failed run
            std::optional<QString> error; ///< the message of a failed run

            static Last decode(const json::Value& value);

            /// Whether the run did not succeed (the outcome's exact text decides).
            bool failed() const;
        };

        std::optional<QString> state; ///< only "updating" is acted on
        std::optional<Available> available;
        std::optional<Last> last;

        static Updater decode(const json::Value& value);
    };

    struct Updates {
        bool enabled = false; ///< whether the server's own updater is switched on
        std::optional<Updater> status;
        std::optional<QString> error; ///< a message of the updater

        static Updates decode(const json::Value& value);
    };

    Build build;
    Updates updates;

    static SystemInfo decode(const json::Value& value);
};
