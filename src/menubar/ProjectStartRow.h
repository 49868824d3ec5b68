#pragma once

#include "model/Project.h"

#include <QAbstractButton>
#include <optional>

// One project of the panel's list: its colour, name and client, the shortcut hint, and a play
// symbol on a dark circle, or the "Running" chip while it is the running project (then the row
// is disabled).
// The whole row is the button; it is raised while the pointer is over it.
class ProjectStartRow : public QAbstractButton
{
    Q_OBJECT

public:
    ProjectStartRow(const ProjectPtr& project, bool isRunning, std::optional<int> shortcut, QWidget* parent = nullptr);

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
    bool m_isRunning;
    std::optional<int> m_shortcut;
    QWidget* m_dot;
    QWidget* m_play = nullptr;
    bool m_hovering = false;
};
