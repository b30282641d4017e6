#pragma once

#include "model/core/ViewOptions.h"

#include <QWidget>

#include <functional>

class CalendarModel;
class SheetHeader;

/// The host of one of the model's sheets: a header with the sheet's title
/// and a close button that clears the model's sheet, the sheet's own view
/// under it, in the sheet's fixed size on the calendar surface colour. The
/// window shows it for the configure sheet, which has only the header.
class SheetView : public QWidget {
    Q_OBJECT

public:
    /// Makes the views this library does not hold (bookings, settings).
    using ContentMaker = std::function<QWidget*(Sheet, CalendarModel&)>;
    static void setContentMaker(ContentMaker maker);

    SheetView(Sheet sheet, CalendarModel& model, QWidget* parent = nullptr);

    Sheet sheet() const { return m_sheet; }
    SheetHeader* header() const { return m_header; }
    /// The sheet's view; null for the configure sheet.
    QWidget* content() const { return m_content; }

    static QString title(Sheet sheet);
    static QSize frameSize(Sheet sheet);
    /// The ground behind the sheet: the calendar surface colour.
    QColor ground() const;
    QSize sizeHint() const override { return frameSize(m_sheet); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Sheet m_sheet;
    SheetHeader* m_header;
    QWidget* m_content = nullptr;
};
