#pragma once

#include "model/core/ModelHosts.h"
#include "model/structures/ConfigureDraft.h"

#include <QWidget>

#include <functional>

class SwitchRow;
class TolvaTextField;

/// "Configuration": a structure's catchphrase ("Read calendar events
/// titled...") and whether its time is divided into slots. "Save" (and
/// Return) hands the edited draft on and leaves closing to whoever takes it;
/// "Cancel" takes the card down.
class ConfigureModal : public QWidget {
    Q_OBJECT

public:
    using Save = std::function<void(ConfigureDraft)>;

    ConfigureModal(const ConfigureDraft& draft, Save save, QWidget* parent = nullptr);

    const ConfigureDraft& draft() const { return m_draft; }
    TolvaTextField* phraseField() const { return m_phrase; }
    SwitchRow* dividedRow() const { return m_divided; }
    /// What "Save" does.
    void save();

private:
    ConfigureDraft m_draft;
    Save m_save;
    bool m_saved = false;
    TolvaTextField* m_phrase;
    SwitchRow* m_divided;
};

/// The question after a catchphrase really changed: its title and buttons,
/// and what each button answers.
namespace catchphrasemodal {

/// "Change catchphrase to “new”?"
QString title(const QString& next);
QString message();
/// "Continue without renaming", "Rename All", "Cancel" (the default).
QList<ModalButton> buttons();
/// false, true, or none for "Cancel" and a dismissal.
std::optional<bool> answer(std::optional<int> index);

} // namespace catchphrasemodal
