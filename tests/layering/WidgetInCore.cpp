// Compiled as a core file would be: the fence must refuse the widget header.
#include <QtWidgets/QLabel>
