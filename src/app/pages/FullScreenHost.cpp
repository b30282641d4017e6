#include "app/pages/FullScreenHost.h"

#include "app/pages/FullScreenPage.h"
#include "app/pages/PageTab.h"
#include "app/pages/TabbedColumn.h"
#include "app/window/ContentView.h"
#include "app/window/WindowDragArea.h"
#include "model/CalendarModel.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FullScreenHost::FullScreenHost(ContentView& view, CalendarModel& model)
    : QObject(&view)
    , m_view(&view)
    , m_model(&model)
{
    using F = CalendarModel::Field;
    model.observe(this, { F::Sheet, F::Workspaces }, [this] { sync(); });
    if (view.topBar())
        veil(view.topBar(), { false, true, 0 });
    sync();
}

ChromeShield* FullScreenHost::veil(QWidget* chrome, ChromeShield::Options options)
{
    QPointer<CalendarModel> model = m_model;
    auto* shield = new ChromeShield(chrome, options, [model] {
        if (model)
            model->closeFullScreen();
    });
    shield->setActive(m_shown.has_value());
    m_shields.append(shield);
    return shield;
}

double FullScreenHost::columnWidth(const FullScreenEditor& editor)
{
    switch (editor.kind) {
    case FullScreenEditor::Kind::Links:
    case FullScreenEditor::Kind::Bookings:
        return 660;
    case FullScreenEditor::Kind::Workspace:
    case FullScreenEditor::Kind::Settings:
        break;
    }
    return 420;
}

void FullScreenHost::sync()
{
    if (!m_model || !m_view)
        return;
    const std::optional<FullScreenEditor> editor = m_model->fullScreen();
    if (editor == m_shown)
        return;
    m_shown = editor;
    for (const QPointer<ChromeShield>& shield : std::as_const(m_shields))
        if (shield)
            shield->setActive(editor.has_value());
    if (!editor) {
        m_view->setFullScreenPage(nullptr);
        return;
    }
    QPointer<CalendarModel> model = m_model;
    auto* page = new FullScreenPage(makeColumn(*editor), columnWidth(*editor), [model] {
        if (model)
            model->closeFullScreen();
    });
    m_page = page;
    m_view->setFullScreenPage(page);
}

QWidget* FullScreenHost::makeColumn(const FullScreenEditor& editor)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new WindowDragArea(false);
    strip->setFixedHeight(20);
    layout->addWidget(strip);
    QString text;
    switch (editor.kind) {
    case FullScreenEditor::Kind::Links:
    case FullScreenEditor::Kind::Bookings: {
        const bool links = editor.kind == FullScreenEditor::Kind::Links;
        auto* menu = new PageTabMenu(dashboardTabs(), links ? 1 : 0);
        QPointer<CalendarModel> model = m_model;
        // The dashboard's tab is the model's sheet.
        connect(menu, &PageTabMenu::chosen, this, [model](int index) {
            if (model)
                model->setSheet(index == 1 ? Sheet::Links : Sheet::Bookings);
        });
        layout->addWidget(menu);
        text = links ? u"Links"_s : u"Bookings"_s;
        break;
    }
    case FullScreenEditor::Kind::Settings:
        text = u"Settings"_s;
        break;
    case FullScreenEditor::Kind::Workspace:
        text = editor.editing ? editor.editing->id : QString();
        break;
    }
    auto* label = new TolvaLabel(
        text, TolvaFont::header2(), [](const TolvaPalette& palette) { return palette.label(); },
        TolvaLabel::Lines::OneCut);
    layout->addWidget(label);
    layout->addStretch(1);
    return column;
}
