#pragma once

// The model's sections, declared for the headers that name one without using
// it (each section's own header declares its members; `CalendarModel` lists
// them all with their accessors).
class AccountsSection;
class AvoidOverlapSection;
class BookingsSection;
class CalendarsSection;
class EditCursorSection;
class EditQueueSection;
class EditStateSection;
class EventDetailsSection;
class GridDraftsSection;
class GridEditsSection;
class ImportSection;
class LinksSection;
class LiveSection;
class MonthViewSection;
class NotificationsSection;
class OfflineStartSection;
class OverlaySection;
class PeeksSection;
class PeopleSection;
class PickedRangesSection;
class PollListSection;
class PollsSection;
class PreferencesSection;
class NavigationSection;
class RangePanelSection;
class ReachSection;
class RemindersSection;
class ServerAdminSection;
class SettingsDraftsSection;
class StructureCommandsSection;
class StructureSendsSection;
class StructuresSection;
class UndoSection;
class WorkbenchSection;
class WorkspacesSection;
