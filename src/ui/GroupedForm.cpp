#include "ui/GroupedForm.h"

#include "ui/FittingScrollArea.h"
#include "ui/FormLabelColumn.h"
#include "ui/FormSection.h"

#include <QEvent>
#include <QVBoxLayout>

GroupedForm::GroupedForm(QWidget* parent)
    : QWidget(parent), m_content(new QWidget), m_labelColumn(new FormLabelColumn(this))
{
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(0);
    m_sections = new QVBoxLayout;
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(18);
    column->addLayout(m_sections);
    column->addStretch(1);
    // Given less height than it asks for, the form scrolls; its rows never squeeze.
    m_scroll = new FittingScrollArea(m_content);
    m_content->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

FormSection* GroupedForm::addSection(const QString& header)
{
    auto* section = new FormSection(header);
    section->setLabelColumn(m_labelColumn);
    m_sections->addWidget(section);
    updateGeometry();
    return section;
}

void GroupedForm::setContentMargins(const QMargins& margins)
{
    m_content->layout()->setContentsMargins(margins);
    updateGeometry();
}

QSize GroupedForm::sizeHint() const
{
    // The scroll area would cap its hint; a form not given a height shows every row.
    return m_content->sizeHint();
}

bool GroupedForm::eventFilter(QObject* watched, QEvent* event)
{
    // A row came, went or changed its height: the form asks for another size, also before it
    // shows.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}
