#pragma once

// Stand-ins for the three editors the edit panel hosts (the availability
// editor, the booking-page editor and the poll settings) and for the model
// commands the panel calls that their own features bring: each keeps the
// name and the least form of its contract, so the real one replaces it
// without touching the panel.

#include "records/AdminPage.h"
#include "records/Poll.h"
#include "records/Structure.h"

#include <QWidget>

#include <QCoroTask>

class CalendarModel;
class QVBoxLayout;

/// A plain editor body: a few lines naming what it edits.
class EditorStandIn : public QWidget {
    Q_OBJECT

public:
    explicit EditorStandIn(QWidget* parent = nullptr);
    QStringList lines() const { return m_lines; }

protected:
    void setLines(const QStringList& lines);

private:
    QVBoxLayout* m_layout;
    QStringList m_lines;
};

/// The availability editor of one structure.
class StructurePane : public EditorStandIn {
    Q_OBJECT

public:
    explicit StructurePane(const Structure& structure, QWidget* parent = nullptr);
    void setStructure(const Structure& structure);
};

/// The editor of one booking page of a structure.
class PagePane : public EditorStandIn {
    Q_OBJECT

public:
    PagePane(const Structure& structure, const AdminPage& page, QWidget* parent = nullptr);
    void setPage(const Structure& structure, const AdminPage& page);
};

/// The settings of one poll.
class PollSettings : public EditorStandIn {
    Q_OBJECT

public:
    explicit PollSettings(const Poll& poll, QWidget* parent = nullptr);
    void setPoll(const Poll& poll);
};

namespace editorstandins {

/// The structure as the unsaved settings draft has it: its name from the
/// draft when the draft edits this structure, else unchanged.
Structure drafted(const CalendarModel& model, const Structure& structure);
/// The poll as the unsaved settings draft has it (unchanged until the poll editor drafts).
Poll drafted(const CalendarModel& model, const Poll& poll);
/// Creates the drafted poll on the server (does nothing yet).
QCoro::Task<void> createPollDraft(CalendarModel& model);
/// Opens the workspace resource's editor (does nothing yet).
void openResource(CalendarModel& model, const QString& resource);

} // namespace editorstandins
