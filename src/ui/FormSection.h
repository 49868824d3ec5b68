#pragma once

#include <QWidget>
#include <optional>

class AppColor;
class FormLabelColumn;
class FormRow;
class KitText;
class QVBoxLayout;

// One group of a grouped form: an optional title over a rounded card of rows.
class FormSection : public QWidget
{
    Q_OBJECT

public:
    explicit FormSection(const QString& header = QString(), QWidget* parent = nullptr);

    // Aligns the labels of field rows added from now on with those of other sections sharing
    // `column`; a section on its own keeps a column of its own.
    void setLabelColumn(FormLabelColumn* column);

    // A row with `label` at the leading edge and `control` after it.
    FormRow* addRow(const QString& label, QWidget* control);
    // A row of one widget across the whole width.
    FormRow* addRow(QWidget* content);
    // A row whose label is a title with a description line under it and a button at the end.
    FormRow* addDescribedRow(const QString& title, const QString& description, QWidget* button);
    // A caption under the row before it (no rule between them), hidden until setCaption gives
    // it a text.
    KitText* addCaption(const AppColor& color);
    // Shows `text` in a caption of addCaption, or hides the caption for none.
    static void setCaption(KitText* caption, const std::optional<QString>& text);

private:
    FormRow* appendRow(FormRow* row);

    QVBoxLayout* m_rows;
    FormLabelColumn* m_labelColumn;
};
