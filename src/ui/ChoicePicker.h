#pragma once

#include "ui/PickerRow.h"

#include <QComboBox>
#include <optional>

// A pop-up picker over tagged rows. With a placeholder ("Choose…") its first row stands for no
// choice, as a required choice not made yet (project, client). The choice is kept by its tag
// when the rows are given again.
class ChoicePicker : public QComboBox
{
    Q_OBJECT

public:
    explicit ChoicePicker(const std::optional<QString>& placeholder = QStringLiteral("Choose\u2026"),
                          QWidget* parent = nullptr);

    // Replaces the rows, keeping the current choice when a row still carries its tag (else the
    // placeholder, or the first row, is chosen).
    void setRows(const QList<PickerRow>& rows);
    // The current row's tag; an invalid QVariant for the placeholder.
    QVariant currentTag() const;
    // Chooses the row tagged `tag`; the placeholder when no row is (or the first row without one).
    void setCurrentTag(const QVariant& tag);

Q_SIGNALS:
    // The user chose a row (invalid for the placeholder).
    void picked(const QVariant& tag);

protected:
    int indexOfTag(const QVariant& tag) const;

private:
    std::optional<QString> m_placeholder;
};
