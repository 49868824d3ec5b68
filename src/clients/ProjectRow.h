#pragma once

#include "model/Instant.h"
#include "model/Project.h"

#include <QWidget>
#include <functional>

class BudgetBar;
class KitText;
class QPushButton;
class QVariantAnimation;

// One project of the projects screen: its colour, name, badges, finished and unbilled time,
// budget, effective rate, and a start button (the "Running" chip while it runs; nothing while it
// is archived). Its figures are taken when it is made; the screen makes rows anew when the store
// changes.
class ProjectRow : public QWidget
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
    bool isHovering() const { return m_hovering; }

Q_SIGNALS:
    void doubleClicked();
    void contextMenuRequested(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHovering(bool hovering);

    ProjectPtr m_project;
    bool m_isRunning;
    std::function<void()> m_startAction;
    QWidget* m_dot;
    KitText* m_statistics;
    KitText* m_rate;
    BudgetBar* m_budgetBar = nullptr;
    QPushButton* m_start = nullptr;
    bool m_hovering = false;
    // 0 at rest, 1 while hovered; eases between the two.
    double m_hoverLevel = 0;
    QVariantAnimation* m_hoverAnimation;
};
