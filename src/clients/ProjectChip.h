#pragma once

#include <QWidget>

// A project named on a client card: a 6-point dot of its colour and its name, on a faint
// capsule. A long name is elided.
class ProjectChip : public QWidget
{
    Q_OBJECT

public:
    ProjectChip(const QString& name, const QString& colorHex, QWidget* parent = nullptr);

    QString name() const { return m_name; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QColor m_color;
};
