#pragma once

#include "model/Instant.h"
#include "model/Project.h"

#include "ui/ListRow.h"

#include <functional>

class BudgetBar;
class KitText;
class QPushButton;
class QPropertyAnimation;

// One project of the projects screen: its colour, name, badges, finished and unbilled time,
// budget, effective rate, and a start button (the "Running" chip while it runs; nothing while it
// is archived). Its figures are taken when it is made; the screen makes rows anew when the store
// changes.
class ProjectRow : public ListRow
{
    Q_OBJECT

public:
    ProjectRow(const ProjectPtr& project, bool isRunning, Instant now, std::function<void()> start,
               QWidget* parent = nullptr);

    ProjectPtr project() const { return m_project; }
    bool isRunning() const { return m_isRunning; }
    QString statisticsText() const;
    QString rateText() const;
    // None while the project is archived or running.
    QPushButton* startButton() const { return m_start; }
    // None without a budget of at least one hour.
    BudgetBar* budgetBar() const { return m_budgetBar; }
    // Name, badges, figures, budget and rate; the start button is a button of its own.
    QStringList accessibleTexts() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The start button is at full strength while the row is hovered.
    void followHover();

    ProjectPtr m_project;
    bool m_isRunning;
    std::function<void()> m_startAction;
    QWidget* m_dot;
    KitText* m_statistics;
    KitText* m_rate;
    BudgetBar* m_budgetBar = nullptr;
    QPushButton* m_start = nullptr;
    QPropertyAnimation* m_startFade = nullptr;
    QStringList m_texts;
};
