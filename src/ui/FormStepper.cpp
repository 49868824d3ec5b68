/*
 * Pairs a label, whose text comes from the Title callback, with two step buttons. Every change of
 * value goes through refresh, which relabels the value and enables each button only while a step
 * that way can still move it. Only the buttons, stepUp and stepDown emit stepped; setValue changes
 * the value silently.
 */
#include "ui/FormStepper.h"

#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <algorithm>

// The value starts at the minimum until setValue gives it another.
FormStepper::FormStepper(qint64 minimum, qint64 maximum, qint64 step, Title title, QWidget* parent)
    : QWidget(parent),
      m_minimum(minimum),
      m_maximum(maximum),
      m_step(step),
      m_title(std::move(title)),
      m_value(minimum),
      m_label(new KitText(QString(), Typography::body(), Palette::primaryLabel())),
      m_down(new QToolButton),
      m_up(new QToolButton)
{
    // U+2212 is the minus sign, which matches the width of the plus sign better than a hyphen
    // does.
    m_down->setText(QStringLiteral("\u2212"));
    m_up->setText(QStringLiteral("+"));
    m_down->setObjectName(QStringLiteral("stepDown"));
    m_up->setObjectName(QStringLiteral("stepUp"));
    for (QToolButton* button : {m_down, m_up}) {
        button->setFixedSize(26, 22);
        button->setAutoRaise(false);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_label, 1);
    row->addWidget(m_down);
    row->addWidget(m_up);
    connect(m_down, &QToolButton::clicked, this, &FormStepper::stepDown);
    connect(m_up, &QToolButton::clicked, this, &FormStepper::stepUp);
    refresh();
}

void FormStepper::setValue(qint64 value)
{
    m_value = value;
    refresh();
}

QString FormStepper::text() const
{
    return m_label->text();
}

void FormStepper::stepUp()
{
    // A value stored outside the range by other means steps back into it.
    if (m_value < m_maximum)
        stepTo(std::clamp(m_value + m_step, m_minimum, m_maximum));
}

void FormStepper::stepDown()
{
    // Worked example: with a range of 0 to 10 and a step of 3, stepping down from 2 clamps -1 to
    // 0. The down button is then disabled.
    if (m_value > m_minimum)
        stepTo(std::clamp(m_value - m_step, m_minimum, m_maximum));
}

void FormStepper::stepTo(qint64 value)
{
    // A step of 0 lands on the current value; in that case nothing is refreshed or emitted.
    if (value == m_value)
        return;
    m_value = value;
    refresh();
    Q_EMIT stepped(m_value);
}

void FormStepper::refresh()
{
    // The label is rebuilt from the callback on every change, and also for a value outside the
    // range.
    m_label->setText(m_title(m_value));
    m_down->setEnabled(m_value > m_minimum);
    m_up->setEnabled(m_value < m_maximum);
}
