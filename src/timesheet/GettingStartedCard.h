#pragma once

#include "common/ScreenEnvironment.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/LiveQuery.h"
#include "model/Project.h"
#include "model/TimeEntry.h"
#include "ui/GlassCard.h"

#include <QList>
#include <QPointer>
#include <functional>

class CardHeader;
class QAbstractButton;
class HoverCard;
class KitText;
class QLabel;
class QProgressBar;
class TransitionEffect;

// A checklist of the five setup steps (business details, a client, a project, tracked time, an
// invoice). Each step ticks itself off once its data exists and, until then, leads to where it
// is done. The card hides once all are done or the user hides it ("hideGettingStarted").
class GettingStartedCard : public GlassCard
{
    Q_OBJECT

public:
    struct Step
    {
        int id;
        QString title;
        bool done;
        std::function<void()> action;
    };

    explicit GettingStartedCard(const ScreenEnvironment& environment, QWidget* parent = nullptr);

    // Built afresh from the store, the profile and the preferences.
    QList<Step> steps() const;
    int doneCount() const;
    // Whether the card shows at all: not hidden and not every step done.
    bool isShown() const;
    QString subtitle() const;
    QProgressBar* progressBar() const { return m_progress; }
    HoverCard* stepButton(int id) const { return m_stepButtons.value(id); }
    QAbstractButton* hideButton() const { return m_hide; }

private:
    // The hide button: stores that the card stays hidden, and hides it inside an animation.
    void hideChecklist();
    void refresh();
    void runStep(int id);

    ScreenEnvironment m_environment;
    LiveQuery<Client> m_clients;
    LiveQuery<Project> m_projects;
    LiveQuery<Invoice> m_invoices;
    LiveQuery<TimeEntry> m_finished;
    CardHeader* m_header;
    QProgressBar* m_progress;
    QAbstractButton* m_hide;
    QList<HoverCard*> m_stepButtons;
    QList<QLabel*> m_stepIcons;
    QList<KitText*> m_stepTitles;
    QPointer<TransitionEffect> m_hiding;
};
