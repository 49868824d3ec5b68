#pragma once

#include "ui/FieldFrame.h"

class QLineEdit;
class SymbolButton;

// The panel's project search: a magnifying glass, the field "Search all projects" and, while
// the text is not empty, a button that empties it.
class SearchField : public FieldFrame
{
    Q_OBJECT

public:
    explicit SearchField(QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QString text() const;
    void setText(const QString& text);
    SymbolButton* clearButton() const { return m_clear; }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QLineEdit* m_field;
    SymbolButton* m_clear;
};
