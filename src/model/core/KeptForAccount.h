#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

/// What the commands of an account the model left keep for it across a quit,
/// in the account's kept state (`SavedState::Setting::ShownAgain`): the
/// drafts of creations refused after the switch, given back when the account
/// is shown again, and the failures it is told then, each with its reason.
/// A draft is kept as the family that gives it back writes it (the grid's
/// `draftpreview::toJson`): the core stores it and reads nothing of it.
struct KeptForAccount {
    QList<QJsonObject> drafts;
    QStringList failures;

    bool isEmpty() const { return drafts.isEmpty() && failures.isEmpty(); }

    QByteArray toJson() const;
    /// None for a record saved by another version, or damaged: it costs only itself.
    static std::optional<KeptForAccount> fromJson(const QByteArray& data);

    friend bool operator==(const KeptForAccount&, const KeptForAccount&) = default;
};
