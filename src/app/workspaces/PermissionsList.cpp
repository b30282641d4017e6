/*
 * Shows a member's permissions either as checkboxes or as one line of text; the constructor builds
 * one of the two and this never changes afterwards. The stored member is the single source of what
 * is shown: refresh() copies it into whichever controls exist. A click only reports a wish through
 * the callback, and the new state arrives later through setMember().
 */
#include "app/workspaces/PermissionsList.h"

#include "app/workspaces/FlowRow.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QCheckBox>
#include <QPainter>
#include <QStyleOptionButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// The platform's checkbox, its title inked with the scheme's label colour
/// each time it paints (the scheme can change without a palette event).
class PermissionBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QColor ink = TolvaPalette::of(this).label();
        option.palette.setColor(QPalette::WindowText, ink);
        option.palette.setColor(QPalette::ButtonText, ink);
        // The inks were changed in this local option only. Setting the widget's own palette while
        // painting would raise a palette change and ask for another paint.
        style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
    }
};

} // namespace

namespace workspaces {

PermissionsList::PermissionsList(const Member& member, bool editable, Set set, QWidget* parent)
    : QWidget(parent)
    , m_member(member)
    , m_editable(editable)
    , m_set(std::move(set))
{
    setObjectName(u"permissions"_s);
    if (editable) {
        m_row = new FlowRow(FlowRow::defaultSpacing, this);
        for (const MemberPermission permission : memberPermission::allCases()) {
            auto* box = new PermissionBox(memberPermission::title(permission), this);
            box->setObjectName(memberPermission::rawValue(permission));
            box->setFont(TolvaFont::label());
            connect(box, &QCheckBox::clicked, this, [this, box, permission] {
                // The box shows the member's state, not the click's: the
                // caller's changed member brings the new state.
                const bool on = !m_member.permissions.value_or(QList<MemberPermission>()).contains(permission);
                // Qt has already flipped the box when `clicked` arrives, so this flips it back.
                // For a permission the member holds, `on` is false, the box returns to checked and
                // the callback is asked to take the permission away. setChecked() does not emit
                // `clicked`, so this cannot call itself.
                box->setChecked(!on);
                if (m_set)
                    m_set(permission, on);
            });
            m_row->addWidget(box);
            m_boxes.append(box);
        }
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_text = new TolvaLabel(
            QString(), TolvaFont::label(), [](const TolvaPalette& palette) { return palette.listSecondary(); },
            TolvaLabel::Lines::Wrapped, this);
        m_text->setObjectName(u"granted"_s);
        column->addWidget(m_text);
    }
    refresh();
}

QString PermissionsList::grantedText(const std::optional<QList<MemberPermission>>& permissions)
{
    const QList<MemberPermission> held = permissions.value_or(QList<MemberPermission>());
    QStringList titles;
    // Walking the fixed list instead of the held one gives the order and drops duplicates: held as
    // third, first, third, the titles come out as first, third.
    for (const MemberPermission each : memberPermission::allCases())
        if (held.contains(each))
            titles.append(memberPermission::title(each));
    return titles.join(u", "_s);
}

void PermissionsList::setMember(const Member& member)
{
    m_member = member;
    refresh();
}

void PermissionsList::refresh()
{
    const QList<MemberPermission> held = m_member.permissions.value_or(QList<MemberPermission>());
    const QList<MemberPermission> all = memberPermission::allCases();
    // Box i belongs to entry i of allCases(), because the constructor appended the boxes in that
    // order; both loops must keep to it. Without checkboxes the list is empty and nothing happens
    // here.
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setChecked(held.contains(all[i]));
    if (m_text)
        m_text->setText(grantedText(m_member.permissions));
}

} // namespace workspaces
