#pragma once

#include "ui/PickerRow.h"

#include <QAbstractButton>

class QMenu;

// A pop-up menu shown as a capsule button at its ideal size. `filter`: a symbol, a one-line title
// and a chevron, 12.5 points medium on `surface` (the timesheet's filter menus). `labeled`: a
// symbol and a title, 13 points semibold on the primary colour at 7 % ("Mark as…"). `symbolOnly`:
// one symbol in a 32 by 30 frame on the same fill ("…"). Every look has a `hairline` border and
// a focus ring; click, Space, Return or the down arrow open the menu (a pop-up, not a nested
// loop) below the capsule, or above it where the screen has no room below. Inline pickers put
// checkable rows into the menu; plain actions go in through menu().
class CapsuleMenuButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Look { filter, labeled, symbolOnly };

    CapsuleMenuButton(Look look, const QString& symbol, const QString& title = QString(), QWidget* parent = nullptr);

    Look look() const { return m_look; }
    QString symbol() const { return m_symbol; }
    QMenu* menu() const { return m_menu; }

    // Replaces the menu's items with one checkable item per row, the row tagged `current` checked.
    void setPickerRows(const QList<PickerRow>& rows, const QVariant& current);
    // Checks the picker item tagged `tag` (none when no item is).
    void setCurrentTag(const QVariant& tag);
    QVariant currentTag() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Opens the menu; from the keyboard it starts on the checked item.
    void showMenu(bool fromKeyboard);
    // Where a menu of `menu`'s size opens for a capsule, all in the desktop's coordinates: below
    // the capsule when it fits in `available`, else above it, never over it; across, inside
    // `available`. With room on neither side it takes the roomier one and stays inside.
    static QPoint menuPosition(const QRect& capsule, const QSize& menu, const QRect& available);

Q_SIGNALS:
    // The user chose a picker item.
    void picked(const QVariant& tag);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont titleFont() const;
    QMarginsF padding() const;
    double symbolSize() const;

    Look m_look;
    QString m_symbol;
    QMenu* m_menu;
};
