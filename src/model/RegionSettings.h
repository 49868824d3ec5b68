#pragma once

#include <QLocale>

// The locales of the user's formats, one for each kind, as Linux sessions set them: English
// menus may come with German dates and Swiss money. Each follows its category of the environment
// (LC_ALL over the category's own variable over LANG; C when none is set), never the interface
// language of LC_MESSAGES. Every format, and every reading of typed dates and numbers, takes its
// locale from here; words of the interface language (currency names) do not.
struct RegionSettings
{
    QLocale time;      // dates, times and the first weekday: LC_TIME
    QLocale money;     // amounts of money: LC_MONETARY
    QLocale numbers;   // other numbers: LC_NUMERIC
    QLocale collation; // the order of names: LC_COLLATE, as file managers sort

    // The process's settings, read from its environment on first use.
    static const RegionSettings& current();
};
