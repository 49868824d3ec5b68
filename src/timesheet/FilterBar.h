#pragma once

#include <QWidget>

class CapsuleMenuButton;
class CapsuleToggle;
class DatePicker;
class WrappingRowLayout;
class PromptButton;
class SearchPill;
class TimesheetModel;

// The row of controls above the timesheet's days: the range (a preset, or custom days), the
// client, the project, unbilled time only, the search, and "Clear"; in a narrow window it wraps
// onto more lines. It edits the timesheet's filters and follows them.
class FilterBar : public QWidget
{
    Q_OBJECT

public:
    explicit FilterBar(TimesheetModel& model, QWidget* parent = nullptr);

    CapsuleMenuButton* rangeMenu() const { return m_range; }
    // The custom days' pickers, made when "Custom" is first chosen; none before.
    DatePicker* fromPicker() const { return m_from; }
    DatePicker* toPicker() const { return m_to; }
    CapsuleMenuButton* clientMenu() const { return m_client; }
    CapsuleMenuButton* projectMenu() const { return m_project; }
    CapsuleToggle* unbilledToggle() const { return m_unbilled; }
    SearchPill* searchPill() const { return m_search; }
    PromptButton* clearButton() const { return m_clear; }

    // Follows the filters and the names of the clients and projects.
    void refresh();

private:
    // From, the dash and To sit in one box after the range menu.
    void makeCustomDays();

    TimesheetModel& m_model;
    WrappingRowLayout* m_row;
    CapsuleMenuButton* m_range;
    QWidget* m_customDays = nullptr;
    DatePicker* m_from = nullptr;
    DatePicker* m_to = nullptr;
    CapsuleMenuButton* m_client;
    CapsuleMenuButton* m_project;
    CapsuleToggle* m_unbilled;
    SearchPill* m_search;
    PromptButton* m_clear;
};
