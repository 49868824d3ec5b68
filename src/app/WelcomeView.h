#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class IconBadge;
class PageDots;
class QPushButton;
class QVBoxLayout;

// The three welcome pages shown once over the main window: track, organise, invoice. "Skip"
// and "Get Started" close the sheet; "Back" and "Continue" move one page.
class WelcomeView : public QDialog
{
    Q_OBJECT

public:
    // The texts of one page.
    struct Panel
    {
        QString icon;
        QString kicker;
        QString title;
        QString accent;
        QString text;
    };

    explicit WelcomeView(QWidget* parent = nullptr);

    int page() const { return m_page; }
    const QList<Panel>& panels() const { return m_panels; }
    // "Skip" on the first page, else "Back".
    QPushButton* leadingButton() const { return m_leading; }
    // "Continue", on the last page "Get Started"; the default button.
    QPushButton* trailingButton() const { return m_trailing; }
    PageDots* dots() const { return m_dots; }
    // The texts on screen: kicker, title with accent, text.
    QStringList shownTexts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leadingPressed();
    void trailingPressed();
    void showPage(int page);
    void replaceIcon(bool forward);
    void replaceTexts();
    void placeTexts();
    QPoint badgeCentre() const;
    QWidget* makeTexts(const Panel& panel);

    const QList<Panel> m_panels;
    int m_page = 0;
    QWidget* m_iconBox;
    QPointer<IconBadge> m_badge;
    QWidget* m_textArea;
    QPointer<QWidget> m_texts;
    PageDots* m_dots;
    QPushButton* m_leading;
    QPushButton* m_trailing;
};
