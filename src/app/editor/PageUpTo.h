#pragma once

#include "app/editor/PageEdits.h"

#include <QJsonValue>
#include <QWidget>

#include <functional>
#include <optional>

class TolvaBookUpTo;

/// How far ahead a booking page may be booked: the book-ahead field over the
/// page's own limits, else its structure's. A change of unit or count is
/// written as the page's override (`upToCalls`), never into the structure.
class PageUpTo : public QWidget {
    Q_OBJECT

public:
    using Override = std::function<void(const QString&, const QString&, const std::optional<QJsonValue>&)>;

    PageUpTo(const pageedits::Shown& shown, Override override, QWidget* parent = nullptr);
    void setShown(const pageedits::Shown& shown);
    TolvaBookUpTo* field() const { return m_field; }

private:
    pageedits::Shown m_shown;
    Override m_override;
    TolvaBookUpTo* m_field;
};
