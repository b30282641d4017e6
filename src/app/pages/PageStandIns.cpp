#include "app/pages/PageStandIns.h"

#include "model/CalendarModel.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PageTabSet settingsTabs()
{
    PageTabSet set;
    set.tabs = {
        { u"Application"_s, 0 },
        { u"Notifications"_s, 0 },
        { u"Calendars"_s, 0 },
        { u"Avoid Overlap"_s, 0 },
        { u"Calendar Sharing"_s, 0 },
        { u"Archive"_s, 0 },
        { u"Account"_s, 1 },
        { u"Updates"_s, 1 },
        { u"Experimental"_s, 1 },
    };
    return set;
}

SettingsPage& SettingsPage::shared()
{
    static SettingsPage* page = new SettingsPage;
    return *page;
}

void SettingsPage::setTab(SettingsTab tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

SettingsTabs::SettingsTabs(PageTabSet set, int current, QWidget* parent)
    : QWidget(parent)
    , m_set(std::move(set))
    , m_current(current)
{
}

void SettingsTabs::setCurrent(int current)
{
    if (m_current == current)
        return;
    m_current = current;
    update();
}

QRect SettingsTabs::rowRect(int index) const
{
    int y = 0;
    for (int i = 0; i < index && i < m_set.tabs.size(); ++i) {
        y += rowHeight;
        if (i + 1 < m_set.tabs.size() && m_set.tabs[i + 1].group != m_set.tabs[i].group)
            y += groupGap;
    }
    return { 0, y, width(), rowHeight };
}

QSize SettingsTabs::sizeHint() const
{
    const int count = int(m_set.tabs.size());
    return { 120, count ? rowRect(count - 1).bottom() + 1 : 0 };
}

void SettingsTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    QFont font = TolvaFont::label();
    font.setPixelSize(14);
    painter.setFont(font);
    for (int i = 0; i < m_set.tabs.size(); ++i) {
        const QRect row = rowRect(i).adjusted(4, 2, -4, -2);
        if (i == m_current) {
            QPainterPath path;
            path.addRoundedRect(row, 8, 8);
            painter.fillPath(path, palette.segmentTrack());
        }
        painter.setPen(palette.label());
        painter.drawText(row.adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, m_set.tabs[i].title);
    }
}

void SettingsTabs::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < m_set.tabs.size(); ++i) {
        if (rowRect(i).contains(event->position().toPoint())) {
            setCurrent(i);
            Q_EMIT chosen(i);
            return;
        }
    }
}

PagePlaceholder::PagePlaceholder(const QString& title, const QString& note, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 20);
    layout->setSpacing(8);
    layout->addWidget(new TolvaLabel(
        title, TolvaFont::header2(), [](const TolvaPalette& palette) { return palette.header2(); },
        TolvaLabel::Lines::OneCut));
    layout->addWidget(new TolvaLabel(
        note, TolvaFont::caption(), [](const TolvaPalette& palette) { return palette.caption(); },
        TolvaLabel::Lines::OneCut));
    layout->addStretch(1);
}

SettingsSheet::SettingsSheet(SettingsTab tab, QWidget* parent)
    : PagePlaceholder(settingsTabs().tabs.value(int(tab)).title, u"These settings are on their way."_s, parent)
{
}

LinksSheet::LinksSheet(QWidget* parent)
    : PagePlaceholder(u"Links"_s, u"Your booking pages, polls and private links will be listed here."_s, parent)
{
}

WorkspacePane::WorkspacePane(const PageWorkspace& workspace, QWidget* parent)
    : PagePlaceholder(workspace.name, u"The workspace's settings are on their way."_s, parent)
{
}

ResourcePane::ResourcePane(const PageResource& resource, QWidget* parent)
    : PagePlaceholder(resource.name, u"The resource's settings are on their way."_s, parent)
{
}

namespace pagestandins {

std::optional<PageWorkspace> workspace(CalendarModel& model, const QString& id)
{
    const std::optional<Workspace> found = model.workspaces().workspace(id);
    if (!found)
        return std::nullopt;
    return PageWorkspace { found->id, found->name, found->isOwner() };
}

std::optional<PageResource> resource(CalendarModel& model, const QString& id)
{
    const std::optional<Resource> found = model.workspaces().resource(id);
    if (!found)
        return std::nullopt;
    return PageResource { found->id, found->workspaceId, found->name, found->canEdit() };
}

void askDeleteWorkspace(CalendarModel&, const PageWorkspace&) { }

void askDeleteResource(CalendarModel&, const PageResource&) { }

void openWorkspace(CalendarModel& model, const QString& id)
{
    model.openWorkspace(id);
}

} // namespace pagestandins

SheetHeader::SheetHeader(const QString& title, std::function<void()> back, std::function<void()> remove,
    std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_back(bool(back))
    , m_delete(bool(remove))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 12, 12);
    layout->setSpacing(6);
    const auto button = [this, layout](const QString& icon, const QString& tip, std::function<void()> action) {
        auto* face = new TolvaIconButton(icon, tip, this);
        connect(face, &QAbstractButton::clicked, this, [action] {
            if (action)
                action();
        });
        layout->addWidget(face);
    };
    if (back)
        button(u"chevron.left"_s, u"Back"_s, std::move(back));
    layout->addWidget(new TolvaLabel(
                          title, TolvaFont::header2(), [](const TolvaPalette& palette) { return palette.header2(); },
                          TolvaLabel::Lines::OneCut),
        1);
    if (remove)
        button(u"trash"_s, u"Delete"_s, std::move(remove));
    button(u"xmark"_s, u"Close"_s, std::move(close));
}
