#pragma once

#include <QString>
#include <array>

// The colours new projects take: in turn when an import creates them, at random in the editor.
inline const std::array<QString, 9> projectPalette{
    QStringLiteral("#7C6CFF"), QStringLiteral("#4AA8FF"), QStringLiteral("#2EC4B6"),
    QStringLiteral("#40D19E"), QStringLiteral("#FFB400"), QStringLiteral("#FF8A4C"),
    QStringLiteral("#FF6B8B"), QStringLiteral("#C06CFF"), QStringLiteral("#8E8E93"),
};
