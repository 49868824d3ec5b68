#pragma once

#include "ui/AppBackground.h"

class QVBoxLayout;
class SettingsSection;

// A settings tab: grouped sections on a transparent scroll area laid over the window background.
class SettingsForm : public AppBackground
{
    Q_OBJECT

public:
    explicit SettingsForm(QWidget* parent = nullptr);

    // A new section at the end; `header` empty for one without a title.
    SettingsSection* addSection(const QString& header = QString());

private:
    QVBoxLayout* m_sections;
};
