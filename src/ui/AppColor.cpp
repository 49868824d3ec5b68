/*
 * Picks the dark or light value from the shared Appearance's current state.
 */
#include "ui/AppColor.h"

#include "ui/Appearance.h"

QColor AppColor::resolved() const
{
    return resolve(Appearance::shared().isDark());
}
