#!/usr/bin/env bash
# A freelancer's first week with the real `pellwick` on the throwaway desktop of
# scripts/desktop-screenshots.sh (Xvfb, openbox, a trayer system tray, a private HOME and session
# bus), once with a light and once with a dark desktop: the welcome pages, a client and two
# projects made in their screens, the business details, the history brought in through
# "Import CSV…", tracking from the tray panel, the timesheet, the client card's invoice and its
# detail, and the settings. Every screen is saved as a picture; look at each one.
#
#   scripts/journey-screenshots.sh [output folder]     (default: build/journey-screenshots)
#
# BUILD names the build folder (default: build). DESKTOP_DISPLAY (default :77) and DESKTOP_STATE
# (default /tmp/journey-desktop) keep parallel runs apart. Clicks go to fixed points of the
# windows at scale 1; DESKTOP_WIDTH and DESKTOP_HEIGHT give the screen (default 1440 by 900).
set -euo pipefail

export DESKTOP_DISPLAY=${DESKTOP_DISPLAY:-:77} DESKTOP_STATE=${DESKTOP_STATE:-/tmp/journey-desktop}
source "$(dirname "$0")/desktop-screenshots.sh"
OUT=$(realpath -m "${1:-$BUILD/journey-screenshots}")
# An American user: dates, money and the first weekday as the pictures in the README show them.
export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8

type_text() {
  xdotool type --delay 25 "$1"
  sleep 0.3
}

# Two weeks of history for the client's projects up to yesterday, as a Pellwick CSV export.
write_journey_history() {
  local day notes=("Homepage wireframe" "Logo sketches" "Navigation copy" "Colour palette" "Contact form"
                    "Type specimen" "Accessibility pass" "Icon set")
  {
    echo "Date,Start,End,Client,Project,Notes,Hours"
    for back in 13 12 11 10 9 6 5 4 3 2 1; do
      day=$(date -d "-$back day" +%F)
      [[ $(date -d "$day" +%u) -ge 6 ]] && continue
      local a=$((back % 8)) b=$(((back + 3) % 8))
      echo "$day,${day}T08:00:00Z,${day}T10:30:00Z,Northwind Traders,Website,${notes[a]},2.50"
      echo "$day,${day}T12:00:00Z,${day}T14:15:00Z,Northwind Traders,Brand Guide,${notes[b]},2.25"
    done
  } >"$STATE/history.csv"
}

journey() {
  local tone=$1
  start_desktop top "$tone"
  "$PELLWICK" >>"$STATE/pellwick.log" 2>&1 &
  PIDS+=($!)
  sleep 3

  # First start: the welcome pages, then the timesheet with the getting-started card.
  shot "$tone-01-welcome"
  key Return Return Return
  shot "$tone-02-timesheet-first-start"

  # A client, then two projects, each in its screen.
  key ctrl+2
  click_in Pellwick -86 68
  type_text "Northwind Traders"
  key Tab
  type_text "ap@northwind.example"
  shot "$tone-03-new-client"
  key Return
  key ctrl+3
  click_in Pellwick -86 68
  type_text "Website"
  shot "$tone-04-new-project"
  key Return
  click_in Pellwick -86 68
  type_text "Brand Guide"
  key Return
  shot "$tone-05-projects"

  # The business details and the history, in the settings.
  key ctrl+comma
  click_in Settings 327 111
  type_text "Pell & Wick Design"
  shot "$tone-06-settings-business"
  click_in Settings 254 16
  click_in Settings 446 354
  type_text "$STATE/history.csv"
  key Return
  shot "$tone-07-import-result"
  key Return
  shot "$tone-08-settings-general"
  key Escape

  # Tracking from the tray, with notes typed into the running card.
  tray_click 1
  shot "$tone-09-panel-idle"
  key ctrl+1
  xdotool mousemove $((W - 158)) 236 click 1
  type_text "Release notes"
  key Return
  shot "$tone-10-panel-running"
  key Escape

  xdotool search --onlyvisible --name '^Pellwick$' windowactivate 2>/dev/null || true
  sleep 0.6
  key ctrl+1
  shot "$tone-11-timesheet"
  key ctrl+2
  shot "$tone-12-clients"

  # The client card's invoice button, then the new invoice's detail.
  click_in Pellwick 442 285
  shot "$tone-13-new-invoice"
  key Return
  sleep 1
  shot "$tone-14-invoice-detail"
  key ctrl+3
  shot "$tone-15-projects-tracked"
  stop_desktop
}

[[ -x $PELLWICK ]] || { echo "no $PELLWICK: build first" >&2; exit 1; }
need
mkdir -p "$OUT" "$STATE"
rm -f "$OUT"/*.png "$STATE/pellwick.log"
write_portal
write_journey_history
for tone in light dark; do
  echo "== $tone"
  journey "$tone"
done
echo "screenshots in $OUT"
