#pragma once

#include <QWidget>
#include <optional>

class AppColor;
class KitText;
class QVBoxLayout;
class SettingsRow;

// One group of a settings form: an optional title over a rounded card of rows.
class SettingsSection : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsSection(const QString& header = QString(), QWidget* parent = nullptr);

    // A row with `label` at the leading edge and `control` after it.
    SettingsRow* addRow(const QString& label, QWidget* control);
    // A row of one widget across the whole width.
    SettingsRow* addRow(QWidget* content);
    // A row whose label is a title with a description line under it and a button at the end.
    SettingsRow* addDescribedRow(const QString& title, const QString& description, QWidget* button);
    // A caption under the row before it (no rule between them), hidden until setCaption gives
    // it a text.
    KitText* addCaption(const AppColor& color);
    // Shows `text` in a caption of addCaption, or hides the caption for none.
    static void setCaption(KitText* caption, const std::optional<QString>& text);

private:
    SettingsRow* appendRow(SettingsRow* row);

    QVBoxLayout* m_rows;
};
