/*
 * Builds a settings tab as a borderless scroll area whose content column holds the sections,
 * followed by a stretch.
 */
#include "app/SettingsForm.h"

#include "app/SettingsSection.h"

#include <QScrollArea>
#include <QVBoxLayout>

SettingsForm::SettingsForm(QWidget* parent) : AppBackground(parent)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The resizable content follows the viewport's width, and with the horizontal bar off, rows
    // fit the width and only vertical scrolling remains.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form's own background stays hidden so the window background shows through.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(0);
    // Sections go into this inner layout, so addSection always appends above the trailing stretch
    // that keeps them at the top.
    m_sections = new QVBoxLayout;
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(18);
    column->addLayout(m_sections);
    column->addStretch(1);
    scroll->setWidget(content);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

SettingsSection* SettingsForm::addSection(const QString& header)
{
    auto* section = new SettingsSection(header);
    m_sections->addWidget(section);
    return section;
}
