#pragma once

#include "model/SearchQuery.h"

#include <QWidget>

class QLineEdit;
class SymbolButton;

// The capsule search field: a magnifying glass, a borderless 150-point text field with the
// prompt as placeholder, and, while the text is not empty, a clear button ("Clear search").
// Ctrl+F focuses it while it is shown; Escape in it empties it and leaves it. Its border turns
// the accent colour while it has the keyboard focus. Filtering by the text is the screen's work.
class SearchPill : public QWidget
{
    Q_OBJECT

public:
    explicit SearchPill(const QString& prompt, QWidget* parent = nullptr);

    // The text as typed (the screens repeat it so in their "no match" lines).
    QString text() const;
    void setText(const QString& text);
    // What the search matches with: the text without the spaces and tabs at its ends.
    SearchQuery query() const;
    QLineEdit* field() const { return m_field; }
    SymbolButton* clearButton() const { return m_clear; }

public Q_SLOTS:
    // Puts the keyboard focus into the field, its text selected.
    void focusSearch();
    // Empties the field and takes the focus out of it.
    void cancelSearch();

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateFieldColors();

    QLineEdit* m_field;
    SymbolButton* m_clear;
};
