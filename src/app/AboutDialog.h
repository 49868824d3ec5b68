#pragma once

#include <QDialog>

class QPushButton;

// "About Pellwick": the program's mark, its name and its version and build, with OK.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // "Version 1.4 (52)".
    static QString versionLine();
    QPushButton* okButton() const { return m_ok; }

private:
    QPushButton* m_ok;
};
