#pragma once

#include <QMargins>
#include <QWidget>

// One row of a form section, with a hairline rule above it unless it opens its card or
// continues the row before it.
class FormRow : public QWidget
{
    Q_OBJECT

public:
    explicit FormRow(bool separated = true, QWidget* parent = nullptr);

    void setSeparated(bool separated);
    static QMargins margins() { return {12, 8, 12, 8}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_separated;
};
