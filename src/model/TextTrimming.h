#pragma once

#include <QString>
#include <QStringView>

// `text` without the blanks at both ends: Unicode space separators and tabs. Line breaks are not
// blanks and stay.
QString trimmedOfBlanks(QStringView text);
// The same for a text that is given up: when there is nothing to trim it comes back uncopied.
QString trimmedOfBlanks(QString&& text);
