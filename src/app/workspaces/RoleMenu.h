#pragma once

#include "records/MemberRole.h"

#include "ui/controls/TolvaOptionsDropdown.h"

#include <functional>

namespace workspaces {

/// The drop-down of the three member roles (owner, editor, visitor), 96
/// wide, showing `role` as chosen. Picking another role calls `pick` with
/// it; picking the shown one calls nothing. Any role may be picked: who may
/// give which role is the caller's and the server's business.
class RoleMenu : public TolvaOptionsDropdown {
    Q_OBJECT

public:
    static constexpr int menuWidth = 96;

    RoleMenu(MemberRole role, std::function<void(MemberRole)> pick, QWidget* parent = nullptr);

    /// The options: each role's raw value with its title, in role order.
    static QList<TolvaOptionsDropdown::Option> roleOptions();

    MemberRole role() const { return m_role; }
    /// Shows another role as chosen, calling nothing.
    void setRole(MemberRole role);
    /// What a pick of the option `id` does: `pick` with its role; nothing
    /// for an id that names no role.
    void choose(const QString& id);

private:
    MemberRole m_role;
    std::function<void(MemberRole)> m_pick;
};

} // namespace workspaces
