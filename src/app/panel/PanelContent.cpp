// The inspector's contents. The range panel is a plain card naming what it
// stands for until its own view exists.
#include "app/panel/PanelContent.h"

#include "app/panel/BookingView.h"
#include "app/panel/CardView.h"
#include "app/panel/EditPanel.h"
#include "app/panel/EventCard.h"
#include "model/CalendarModel.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace inspectorcontent {

namespace {

    /// A rounded card with a title and a line under it.
    class PlainCard : public QWidget {
    public:
        PlainCard(const QString& title, const QString& line)
        {
            auto* layout = new QVBoxLayout(this);
            layout->setContentsMargins(16, 14, 16, 14);
            m_title = new QLabel(title, this);
            m_title->setObjectName(u"title"_s);
            QFont font = m_title->font();
            font.setBold(true);
            m_title->setFont(font);
            m_title->setWordWrap(true);
            m_line = new QLabel(line, this);
            m_line->setObjectName(u"line"_s);
            layout->addWidget(m_title);
            layout->addWidget(m_line);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const TolvaPalette palette = TolvaPalette::of(this);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
            p.fillPath(path, palette.card());
            p.setPen(QPen(palette.divider(), 1));
            p.drawPath(path);
        }

    private:
        QLabel* m_title = nullptr;
        QLabel* m_line = nullptr;
    };

} // namespace

QWidget* eventCard(CalendarModel& model, const Selection& selection, const std::optional<EventDetail>& detail)
{
    auto* card = new InspectorCard(new InspectorView(model, selection, detail));
    card->setObjectName(u"eventCard"_s);
    card->setProperty("selectionKey", selection.key);
    card->setProperty("hasDetail", detail.has_value());
    return card;
}

void updateEventCard(QWidget* card, const Selection& selection)
{
    if (auto* inspector = qobject_cast<InspectorCard*>(card)) {
        inspector->view().setSelection(selection);
        inspector->setProperty("selectionKey", selection.key);
    }
}

QWidget* bookingForm(CalendarModel& model)
{
    return new BookingView(model);
}

QWidget* editPanel(CalendarModel& model)
{
    return new EditPanel(model);
}

QWidget* rangePanel(CalendarModel&, bool leftOfRange)
{
    auto* card = new PlainCard(u"Time Range"_s, QString());
    card->setObjectName(u"rangePanel"_s);
    card->setProperty("leftOfRange", leftOfRange);
    return card;
}

} // namespace inspectorcontent
