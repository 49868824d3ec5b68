#pragma once

#include "ui/Palette.h"

#include <QDialog>
#include <optional>

class QPushButton;
class SheetScaffold;

// A sheet: a window-modal dialog around a SheetScaffold. Open it with open(), never exec(): the
// sheet's actions then run from the main event loop, so nothing the program defers (a switch of
// the main window's section, say) can delete the sheet in the middle of one. Escape cancels;
// Return presses the default button when it is enabled, also in a multi-line text field (where
// Shift+Return breaks the line); in an open pop-up list Return only picks the row. The sheet
// deletes itself once closed, so an action may still finish after accept().
// It sits centred over its window and inside the screen; content taller than the room scrolls.
class SheetDialog : public QDialog
{
    Q_OBJECT

public:
    SheetDialog(const QString& icon, const ColorList& colors, const QString& title,
                const std::optional<QString>& subtitle, double width, QWidget* content, QWidget* parent = nullptr);

    SheetScaffold* scaffold() const { return m_scaffold; }

    // A quiet footer button that closes the sheet without doing anything ("Cancel", "Close").
    QPushButton* addCancelButton(const QString& title = QStringLiteral("Cancel"));
    // The prominent footer button Return presses; connect it to the sheet's action.
    QPushButton* addDefaultButton(const QString& title);
    QPushButton* defaultButton() const { return m_defaultButton; }

    void setHeaderColors(const ColorList& colors);
    void setTitle(const QString& title);
    void setSubtitle(const std::optional<QString>& subtitle);

private:
    void pressDefaultButton();

    SheetScaffold* m_scaffold;
    QPushButton* m_defaultButton = nullptr;
};
