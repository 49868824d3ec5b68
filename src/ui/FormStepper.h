#pragma once

#include <QWidget>
#include <functional>

class KitText;
class QToolButton;

// A stepper for forms: a label that names the value and two buttons that step it within a range.
class FormStepper : public QWidget
{
    Q_OBJECT

public:
    using Title = std::function<QString(qint64 value)>;

    FormStepper(qint64 minimum, qint64 maximum, qint64 step, Title title, QWidget* parent = nullptr);

    qint64 value() const { return m_value; }
    // Shows `value` without announcing it; a value outside the range is shown as it is.
    void setValue(qint64 value);
    QString text() const;
    void stepUp();
    void stepDown();

Q_SIGNALS:
    // A step changed the value.
    void stepped(qint64 value);

private:
    void stepTo(qint64 value);
    void refresh();

    qint64 m_minimum;
    qint64 m_maximum;
    qint64 m_step;
    Title m_title;
    qint64 m_value;
    KitText* m_label;
    QToolButton* m_down;
    QToolButton* m_up;
};
