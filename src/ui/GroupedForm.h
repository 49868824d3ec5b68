#pragma once

#include <QWidget>

class FittingScrollArea;
class FormLabelColumn;
class FormSection;
class QVBoxLayout;

// A grouped form: sections of rows on a scroll area that draws no background of its own, so the
// window or sheet behind it shows between the groups. Without a fixed height it asks for the
// height of all its sections; held shorter, it scrolls and its rows keep their heights. The
// field labels of all sections share one column.
class GroupedForm : public QWidget
{
    Q_OBJECT

public:
    explicit GroupedForm(QWidget* parent = nullptr);

    // A new section at the end; `header` empty for one without a title.
    FormSection* addSection(const QString& header = QString());
    // Room around the sections (20, 18, 20, 20 unless set).
    void setContentMargins(const QMargins& margins);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FittingScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_sections;
    FormLabelColumn* m_labelColumn;
};
