#pragma once

#include "common/ScreenEnvironment.h"
#include "model/LiveQuery.h"
#include "model/Project.h"
#include "ui/SheetDialog.h"

#include <QList>

class ChoicePicker;
class ColorSwatch;
class FormRow;
class KitText;
class QLineEdit;
class ToggleSwitch;

// The sheet that creates a project (none given) or edits one: name, client, a rate of its own,
// hours budget, colour and archived state. Nothing reaches the store before Save. A project with
// invoiced time keeps its client. A project deleted elsewhere closes its sheet.
class ProjectEditor : public SheetDialog
{
    Q_OBJECT

public:
    ProjectEditor(const ScreenEnvironment& environment, const ProjectPtr& project, QWidget* parent = nullptr);

    ProjectPtr project() const { return m_project; }
    QString colorHex() const { return m_colorHex; }
    ClientPtr chosenClient() const;
    bool canSaveProject() const;
    void saveProject();

    QLineEdit* nameField() const { return m_name; }
    ChoicePicker* clientPicker() const { return m_clientPicker; }
    QLineEdit* budgetField() const { return m_budget; }
    ToggleSwitch* overrideSwitch() const { return m_override; }
    QLineEdit* rateField() const { return m_rate; }
    // The chosen client's currency beside the rate field.
    KitText* rateCurrency() const { return m_rateCurrency; }
    FormRow* rateRow() const { return m_rateRow; }
    FormRow* clientRateRow() const { return m_clientRateRow; }
    KitText* clientRateValue() const { return m_clientRate; }
    const QList<ColorSwatch*>& swatches() const { return m_swatches; }
    ToggleSwitch* archivedSwitch() const { return m_archived; }

private:
    void loadProjectFields();
    void showClients();
    void chooseColor(const QString& hex);
    // The budget text is still the one loaded from the project.
    bool budgetUnchanged() const;
    void refresh();
    void closeWhenProjectGone();

    ScreenEnvironment m_environment;
    ProjectPtr m_project;
    LiveQuery<Client> m_clients;
    QString m_colorHex;
    QLineEdit* m_name;
    ChoicePicker* m_clientPicker;
    QLineEdit* m_budget;
    // The budget as loaded: "0" for a budget stored from "0.4" reads as no number, yet must not
    // block saving other changes to the project.
    QString m_loadedBudgetText;
    ToggleSwitch* m_override;
    QLineEdit* m_rate;
    KitText* m_rateCurrency;
    FormRow* m_rateRow;
    KitText* m_clientRate;
    FormRow* m_clientRateRow;
    QList<ColorSwatch*> m_swatches;
    ToggleSwitch* m_archived;
    QPushButton* m_save;
};
