/*
 * Supplies a chip with a copy action and the tip "Copy link". The action keeps its own copy of the
 * address and a guarded pointer to the model, so a click after the model is gone does nothing.
 */
#include "app/sheets/LinkChip.h"

#include "model/core/CalendarModel.h"

using namespace Qt::StringLiterals;

namespace {

std::function<void()> linkchipCopy(CalendarModel& model, const QString& url)
{
    QPointer<CalendarModel> guarded = &model;
    return [guarded, url] {
        if (guarded)
            guarded->copy(url);
    };
}

} // namespace

LinkChip::LinkChip(
    CalendarModel& model, const QString& text, const QString& url, std::optional<double> maxWidth, QWidget* parent)
    : ChipButton(text, std::nullopt, maxWidth, u"Copy link"_s, linkchipCopy(model, url), parent)
    , m_url(url)
{
}
