// InspectorView: the video call row's link, its add menu and the join, copy and remove actions.
#include "app/panel/CardView.h"
#include "model/accounts/AccountsSection.h"

#include "app/panel/VideoRows.h"

#include <QDesktopServices>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

/// A link text as an address; none when it does not read as one.
std::optional<QUrl> parsed(const std::optional<QString>& text)
{
    // Text of nothing but spaces counts as no link. Strict parsing then refuses malformed text
    // instead of repairing it.
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString key(InspectorView::VideoKind kind)
{
    // Serves both as the property name setVideo() saves and as the first part of the row's text in
    // videoRows().
    return kind == InspectorView::VideoKind::meet ? u"meet"_s : u"zoom"_s;
}

} // namespace

std::optional<InspectorView::VideoLink> InspectorView::videoLink(const EventDetail& detail)
{
    // Meet wins when the event has both links. A Meet text that does not parse lets Zoom have its
    // turn.
    if (const std::optional<QUrl> url = parsed(detail.meet))
        return VideoLink { VideoKind::meet, *detail.meet, *url };
    if (const std::optional<QUrl> url = parsed(detail.zoom))
        return VideoLink { VideoKind::zoom, *detail.zoom, *url };
    return std::nullopt;
}

bool InspectorView::joinable(const QUrl& url)
{
    return CalendarModel::openable(url);
}

QList<InspectorView::MenuItem> InspectorView::videoMenu()
{
    QList<MenuItem> items;
    if (!m_model)
        return items;
    // The entries run later, when the card may be gone or show another event, so each entry that
    // uses this handle tests it first.
    const ShownCard self = shownCard();
    items.append({ u"Google Meet"_s, false, [self] {
                      if (self)
                          self->setVideo(VideoKind::meet, true);
                  } });
    const std::optional<AdminAPI::ZoomStatus> status = m_model->accounts().videoCallStatus();
    QPointer<CalendarModel> model(m_model);
    // Connected offers the call, configured but not connected offers the connection, and the last
    // branch also takes a status not read yet.
    if (status && status->connected) {
        items.append({ u"Zoom"_s, false, [self] {
                          if (self)
                              self->setVideo(VideoKind::zoom, true);
                      } });
    } else if (status && status->configured) {
        items.append({ u"Connect Zoom\u2026"_s, false, [model] {
                          if (model)
                              model->accounts().connectZoom();
                      } });
    } else {
        items.append({ u"Zoom (not set up on the server)"_s, false, [model] {
                          if (model)
                              model->setError(
                                  u"Zoom needs setting up on the server first: a Zoom app's ID and secret."_s);
                      } });
    }
    return items;
}

void InspectorView::videoMenuClosed()
{
    // Asks for the Zoom status again once the menu closes; videoMenu() itself only uses the status
    // already at hand.
    if (m_model)
        m_model->accounts().readZoom();
}

bool InspectorView::join(const VideoLink& link)
{
    // False means either that the address may not be opened or that the desktop failed to open it.
    if (!joinable(link.url))
        return false;
    return QDesktopServices::openUrl(link.url);
}

void InspectorView::copyLink(const VideoLink& link)
{
    // The text exactly as the event holds it, not the parsed address.
    if (m_model)
        m_model->copy(link.text);
}

void InspectorView::setVideo(VideoKind kind, bool on)
{
    save(QJsonObject { { key(kind), on } });
}

// ---- The row ----

QList<InspectorView::DetailRow> InspectorView::videoRows(const EventDetail& detail)
{
    const std::optional<VideoLink> link = videoLink(detail);
    // Without a link the row exists only to add one, so a card that cannot be edited gets no row.
    if (!link && !editable())
        return {};
    // Joins kind, link and editability, as in "meet|...|1", so the text differs as soon as one of
    // them changes.
    const QString shown
        = link ? QStringList { key(link->kind), link->text, QString::number(editable()) }.join(u'|') : u"add"_s;
    const ShownCard self = shownCard();
    // An empty widget stands in when the card is gone, so the maker never returns null.
    return { { u"video"_s, shown, DetailRow::Group::First,
        [self, detail]() -> QWidget* { return self ? new VideoRows(*self, detail) : new QWidget(); } } };
}
