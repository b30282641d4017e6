/*
 * Builds a fixed-size host for one sheet: a header, then a content view chosen by the sheet's
 * kind. The links view is made here; bookings and settings come from a process-wide maker, which
 * must be set before the SheetView is constructed, since the content is chosen only once. Closing
 * clears the model's current sheet; the view does not hide itself.
 */
#include "app/sheets/SheetView.h"

#include "app/sheets/LinksSheet.h"
#include "app/sheets/SheetHeader.h"
#include "model/core/CalendarModel.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The function-local static is created on first use, so setting the maker does not depend on the
// order of static initialisation.
SheetView::ContentMaker& sheetviewMaker()
{
    static SheetView::ContentMaker maker;
    return maker;
}

} // namespace

void SheetView::setContentMaker(ContentMaker maker)
{
    sheetviewMaker() = std::move(maker);
}

QString SheetView::title(Sheet sheet)
{
    switch (sheet) {
    case Sheet::Links:
        return u"Links"_s;
    case Sheet::Bookings:
        return u"Bookings"_s;
    case Sheet::Settings:
        return u"Settings"_s;
    case Sheet::Configure:
        break;
    }
    // Configure breaks out to this return, which also gives every path a value.
    return u"Configure"_s;
}

QSize SheetView::frameSize(Sheet sheet)
{
    switch (sheet) {
    case Sheet::Links:
    case Sheet::Bookings:
        return { 660, 720 };
    case Sheet::Settings:
        return { 420, 780 };
    case Sheet::Configure:
        break;
    }
    return { 420, 320 };
}

SheetView::SheetView(Sheet sheet, CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_sheet(sheet)
{
    setObjectName(u"sheetView"_s);
    setFixedSize(frameSize(sheet));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPointer<CalendarModel> guarded = &model;
    m_header = new SheetHeader(title(sheet), {}, {}, [guarded] {
        if (guarded)
            guarded->setSheet(std::nullopt);
    });
    layout->addWidget(m_header);
    if (sheet == Sheet::Links)
        m_content = new LinksSheet(model);
    else if (sheet != Sheet::Configure && sheetviewMaker())
        m_content = sheetviewMaker()(sheet, model);
    // With no content, as for configure or when no maker is set, the stretch keeps the header at
    // the top.
    if (m_content)
        layout->addWidget(m_content, 1);
    else
        layout->addStretch(1);
}

QColor SheetView::ground() const
{
    return toColor(Theme::surface(ColorScheme::isDark(this)));
}

void SheetView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ground());
}
