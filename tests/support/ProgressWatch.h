#pragma once

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QStringList>

// Notes the label of every progress dialog shown that blocks every window meanwhile.
class ProgressWatch : public QObject
{
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog && event->type() == QEvent::Show && dialog->windowModality() == Qt::ApplicationModal)
            shown << dialog->labelText();
        return false;
    }
};
