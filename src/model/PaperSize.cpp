/*
 * Page points per size; any value other than a4 gives letter.
 */
#include "model/PaperSize.h"

QSizeF pointSize(PaperSize size)
{
    return size == PaperSize::a4 ? QSizeF(595, 842) : QSizeF(612, 792);
}
