#pragma once

#include "model/Calendar.h"
#include "model/Instant.h"

class ModelContext;
class Preferences;

// The sample library of "-demo": three clients, five projects, up to twelve finished entries over
// the last eleven days and one running entry, all relative to `now` in `calendar`; saved at once
// (a failed save is ignored). Only for a fresh in-memory store. The sample business profile goes
// into sampleDefaults().
void seedSampleData(ModelContext& context, Instant now, const Calendar& calendar);

// The preferences of sample-data mode, in the file "PellwickDemo" next to the standard one, emptied
// when first used in the process.
Preferences& sampleDefaults();
