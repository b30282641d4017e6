/*
 * Shows one private link as a LinkCard and supplies the card's menu. The card is made once in the
 * constructor; build() then refills its colour, menu and text from m_link, and setLink() runs it
 * again when the link differs. The card and the copy and delete actions hold the model through a
 * QPointer and check it before use.
 */
#include "app/sheets/PrivateLinkCard.h"

#include "app/sheets/Detail.h"
#include "app/sheets/LinkCard.h"
#include "app/sheets/LinkChip.h"
#include "app/sheets/LinkTexts.h"
#include "model/core/CalendarModel.h"
#include "model/range/RangePanelSection.h"
#include "model/structures/StructuresSection.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

PrivateLinkCard::PrivateLinkCard(CalendarModel& model, const PrivateLink& link, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_link(link)
{
    const std::optional<Structure> structure = model.structures().structure(link.structureId);
    m_card = new LinkCard(structure ? structure->rgb() : std::nullopt, false, {});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    build();
}

void PrivateLinkCard::setLink(const PrivateLink& link)
{
    if (link == m_link)
        return;
    m_link = link;
    build();
}

void PrivateLinkCard::build()
{
    const QPointer<CalendarModel> model = m_model;
    // The menu callback keeps copies rather than this card, and each build() replaces it, so the
    // menu belongs to the link last shown.
    const PrivateLink link = m_link;
    const std::optional<Structure> structure = model ? model->structures().structure(link.structureId) : std::nullopt;
    m_card->setColor(structure ? structure->rgb() : std::nullopt);
    m_card->setMenu([model, link] { return model ? PrivateLinkCard::menu(*model, link) : LinkMenu(); });
    QHBoxLayout* text = m_card->text();
    for (int i = text->count() - 1; i >= 0; --i)
        delete text->takeAt(i)->widget();
    text->addWidget(Detail::title(link.pageTitle));
    text->addWidget(new Detail(link.length.label()));
    // The link's times are read in the calendar's zone; the system's zone stands in once the model
    // is gone.
    text->addWidget(new Detail(link.span(model ? model->calendar().zone : QTimeZone::systemTimeZone())));
    text->addWidget(new Detail(links::createdText(link.createdAt)));
    // The chip takes a live model by reference, so it is the one item left out without it.
    if (model)
        text->addWidget(new LinkChip(*model, u"/"_s + link.pageSlug, link.url, std::nullopt));
}

LinkMenu PrivateLinkCard::menu(CalendarModel& model, const PrivateLink& link)
{
    const QPointer<CalendarModel> guarded = &model;
    LinkMenu items;
    items.append(linkmenu::openItem(model, u"Open booking link"_s, link.url));
    items.append({ u"Copy link"_s, true, std::nullopt, true, [guarded, url = link.url] {
                      if (guarded)
                          guarded->copy(url, u"Link copied"_s);
                  } });
    items.append(LinkMenuItem::separator());
    // The link is captured whole, so the action does not depend on the card still being there.
    items.append({ u"Delete\u2026"_s, true, std::nullopt, true, [guarded, link] {
                      if (guarded)
                          guarded->rangePanel().askDeletePrivateLink(link);
                  } });
    return items;
}
