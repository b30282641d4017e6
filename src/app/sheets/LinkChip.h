#pragma once

#include "app/sheets/ChipButton.h"

class CalendarModel;

/// A chip that shows a link's short text ("/slug") and copies the full
/// address when clicked, with the toast "Link Copied".
class LinkChip : public ChipButton {
    Q_OBJECT

public:
    LinkChip(CalendarModel& model, const QString& text, const QString& url, std::optional<double> maxWidth,
        QWidget* parent = nullptr);

    QString url() const { return m_url; }

private:
    QString m_url;
};
