/*
 * Offers the member roles as dropdown options and turns a picked option id back into a role for
 * the callback given at construction.
 */
#include "app/workspaces/RoleMenu.h"

namespace workspaces {

RoleMenu::RoleMenu(MemberRole role, std::function<void(MemberRole)> pick, QWidget* parent)
    : TolvaOptionsDropdown(roleOptions(), memberRole::rawValue(role), false, parent)
    , m_role(role)
    , m_pick(std::move(pick))
{
    setFixedWidth(menuWidth);
    connect(this, &TolvaOptionsDropdown::chosen, this, &RoleMenu::choose);
}

// Static, so the constructor can call it for the base class before this menu's own members exist.
QList<TolvaOptionsDropdown::Option> RoleMenu::roleOptions()
{
    QList<Option> options;
    for (const MemberRole each : memberRole::allCases())
        options.append({ memberRole::rawValue(each), memberRole::title(each) });
    return options;
}

void RoleMenu::setRole(MemberRole role)
{
    m_role = role;
    setSelected(memberRole::rawValue(role));
}

// Leaves m_role as it was; role() changes only through setRole().
void RoleMenu::choose(const QString& id)
{
    const std::optional<MemberRole> picked = memberRole::fromRawValue(id);
    if (picked && m_pick)
        m_pick(*picked);
}

} // namespace workspaces
