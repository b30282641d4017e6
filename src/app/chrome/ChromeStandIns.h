#pragma once

// Interim pieces of neighbouring features that the top bar, the sidebar and
// the editor footer place or call, each under the name it will have, kept in
// their own namespace until the real ones replace them.

#include <QString>
#include <QWidget>

class CalendarModel;

namespace standin {

/// The row of the picked resources (never shown yet).
class CombinedPicks : public QWidget {
    Q_OBJECT
public:
    static constexpr double height = 30;
    explicit CombinedPicks(QWidget* parent = nullptr);
};

} // namespace standin
