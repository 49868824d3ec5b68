#pragma once

#include <QWidget>

class QLineEdit;
class SymbolButton;

// The capsule search field: a magnifying glass, a borderless 150-point text field with the
// prompt as placeholder, and, while the text is not empty, a clear button ("Clear search").
// Filtering by the text is the screen's work.
class SearchPill : public QWidget
{
    Q_OBJECT

public:
    explicit SearchPill(const QString& prompt, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }
    SymbolButton* clearButton() const { return m_clear; }

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateFieldColors();

    QLineEdit* m_field;
    SymbolButton* m_clear;
};
