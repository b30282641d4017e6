#pragma once

#include "model/structures/AvailabilityDialogs.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

class CalendarModel;

/// The availability commands' dialogs in the window's one modal: what the
/// model asks through `AvailabilityDialogs`. Owned by the model.
class AvailabilityModals : public QObject, public AvailabilityDialogs {
    Q_OBJECT

public:
    explicit AvailabilityModals(CalendarModel& model);

    void showConfigure(ConfigureDraft draft, std::function<void(ConfigureDraft)> save) override;
    void showCatchphrase(QString old, QString next, std::function<void(std::optional<bool>)> answer,
        std::function<void()> back) override;
    void showDeleteAvailability(
        QString name, bool archivable, std::function<void(std::optional<bool>)> answer) override;
    void showNewAvailability(bool manual, std::function<void(const Structure&)> made) override;
    void showNewSlots(std::function<void(QString)> create) override;
    void hide() override;

private:
    QPointer<CalendarModel> m_model;
};
