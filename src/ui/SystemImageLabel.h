#pragma once

#include "ui/AppColor.h"

#include <QWidget>

class KitText;
class SymbolImage;

// A title with a symbol before it, without styling of its own: the interface font at body size
// in the primary label colour unless told otherwise.
class SystemImageLabel : public QWidget
{
    Q_OBJECT

public:
    SystemImageLabel(const QString& title, const QString& symbolName, QWidget* parent = nullptr);

    QString title() const;
    QString symbolName() const;
    void setFont(const QFont& font);
    void setColor(const AppColor& color);

private:
    SymbolImage* m_symbol;
    KitText* m_title;
};

SystemImageLabel* makeSystemImageLabel(const QString& title, const QString& symbolName, QWidget* parent = nullptr);
