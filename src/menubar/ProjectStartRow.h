#pragma once

#include "model/Project.h"

#include <QAbstractButton>
#include <optional>

class Chip;
class KitText;
class QHBoxLayout;
class WindowShortcut;

// One project of the panel's list: its colour, name and client, the shortcut hint, and a play
// symbol on a dark circle, or the "Running" chip while it is the running project (then the row
// is disabled).
// The whole row is the button; it is raised while the pointer is over it. A row can be given
// another project, so a list that changes keeps its rows.
class ProjectStartRow : public QAbstractButton
{
    Q_OBJECT

public:
    ProjectStartRow(const ProjectPtr& project, bool isRunning, std::optional<int> shortcut, QWidget* parent = nullptr);

    // Shows `project` instead; only what differs is touched.
    void setProject(const ProjectPtr& project, bool isRunning, std::optional<int> shortcut);

    ProjectPtr project() const { return m_project; }
    bool isRunning() const { return m_isRunning; }
    std::optional<int> shortcutDigit() const { return m_shortcut; }
    // "Ctrl+1" for the first row; empty from the seventh row on.
    QString hintText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ProjectPtr m_project;
    bool m_isRunning = false;
    std::optional<int> m_shortcut;
    // The colour the dot was last given, so a change of colour alone repaints the row.
    QString m_colorHex;
    QWidget* m_dot;
    KitText* m_name;
    KitText* m_client;
    KitText* m_hint;
    QHBoxLayout* m_row;
    // Made when the row first shows a running project.
    Chip* m_chip = nullptr;
    QWidget* m_play;
    WindowShortcut* m_keys;
    bool m_hovering = false;
};
