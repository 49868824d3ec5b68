#include "ui/GroupedForm.h"

#include "ui/FormLabelColumn.h"
#include "ui/FormSection.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

GroupedForm::GroupedForm(QWidget* parent)
    : QWidget(parent), m_scroll(new QScrollArea), m_content(new QWidget),
      m_labelColumn(new FormLabelColumn(this))
{
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);

    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(0);
    m_sections = new QVBoxLayout;
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(18);
    column->addLayout(m_sections);
    column->addStretch(1);
    m_scroll->setWidget(m_content);
    // setWidget gives the content a fill of its own: the background behind must show through.
    m_content->setAutoFillBackground(false);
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
    // A row came, went or changed its height: the form asks for another size. The scroll area
    // in between would keep that to itself.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}
