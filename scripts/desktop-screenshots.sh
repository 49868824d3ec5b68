#!/usr/bin/env bash
# Screenshots of `pellwick -demo` on a throwaway Linux desktop, driven the way a user drives it:
# Xvfb, a window manager (openbox) and a system tray (trayer), with a private HOME and session bus,
# so nothing touches your own files or desktop. It opens the panel from a tray at the top and at
# the bottom of the screen, starts, switches, stops, searches, opens the settings, switches the
# appearance, and does it again at scale 1.25 and 2. Look at every picture it saves.
#
#   scripts/desktop-screenshots.sh [output folder]     (default: build/desktop-screenshots)
#
# BUILD names the build folder (default: build). DESKTOP_DISPLAY (default :62) and DESKTOP_STATE
# (default /tmp/pellwick-screenshots) keep parallel runs apart; DESKTOP_WIDTH and DESKTOP_HEIGHT
# give the screen (default 1440 by 900). Missing Debian packages are
# installed first.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
OUT=$(realpath -m "${1:-$BUILD/desktop-screenshots}")
DISPLAY_NUM=${DESKTOP_DISPLAY:-:62}
STATE=${DESKTOP_STATE:-/tmp/pellwick-screenshots}
W=${DESKTOP_WIDTH:-1440}
H=${DESKTOP_HEIGHT:-900}
TRAY=28
PELLWICK=$BUILD/pellwick
PIDS=()

need() {
  local missing=()
  for p in xvfb openbox trayer xdotool imagemagick x11-utils xcompmgr dbus python3-dbus python3-gi; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# The colour scheme the desktop announces, as the desktop portal does: 1 dark, 2 light. SIGUSR1
# switches it and announces the change.
write_portal() {
  cat >"$STATE/portal.py" <<'PY'
import signal, sys
import dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib

IFACE = 'org.freedesktop.portal.Settings'

class Settings(dbus.service.Object):
    def __init__(self, bus, scheme):
        super().__init__(bus, '/org/freedesktop/portal/desktop')
        self.scheme = scheme

    def value(self, group, key):
        if (group, key) != ('org.freedesktop.appearance', 'color-scheme'):
            raise dbus.exceptions.DBusException('no such key', name='org.freedesktop.portal.Error.NotFound')
        return dbus.UInt32(self.scheme)

    @dbus.service.method(IFACE, in_signature='ss', out_signature='v')
    def ReadOne(self, group, key):
        return self.value(group, key)

    # Older portals wrap the value in one more variant.
    @dbus.service.method(IFACE, in_signature='ss', out_signature='v')
    def Read(self, group, key):
        return dbus.UInt32(self.value(group, key), variant_level=1)

    @dbus.service.signal(IFACE, signature='ssv')
    def SettingChanged(self, group, key, value):
        pass

    def switch(self):
        self.scheme = 2 if self.scheme == 1 else 1
        self.SettingChanged('org.freedesktop.appearance', 'color-scheme', dbus.UInt32(self.scheme))
        return True

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName('org.freedesktop.portal.Desktop', bus)
settings = Settings(bus, int(sys.argv[1]))
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, settings.switch)
GLib.MainLoop().run()
PY
}

# A desktop with the tray at `edge`, a `tone` tray and desktop scheme, and a compositor when
# `composite` is "composite".
start_desktop() {
  local edge=$1 tone=$2 composite=${3:-}
  rm -rf "$STATE/home" "$STATE/run"
  mkdir -p "$STATE/home/.config" "$STATE/home/.local/share" "$STATE/home/.cache" "$STATE/run"
  chmod 700 "$STATE/run"
  export HOME=$STATE/home XDG_CONFIG_HOME=$STATE/home/.config XDG_DATA_HOME=$STATE/home/.local/share
  export XDG_CACHE_HOME=$STATE/home/.cache XDG_RUNTIME_DIR=$STATE/run DISPLAY=$DISPLAY_NUM TZ=UTC
  unset QT_QPA_PLATFORM QT_SCALE_FACTOR
  Xvfb "$DISPLAY_NUM" -screen 0 "${W}x${H}x24" -nolisten tcp >/dev/null 2>&1 &
  PIDS+=($!)
  sleep 1
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
  PIDS+=("${bus##*$'\n'}")
  /usr/bin/python3 "$STATE/portal.py" "$([[ $tone == dark ]] && echo 1 || echo 2)" &
  PORTAL=$!
  PIDS+=($PORTAL)
  # Pellwick asks the portal once at start: it must be there by then, however slow the machine.
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Desktop 2>/dev/null | grep -q true && break
    sleep 0.1
  done
  openbox >/dev/null 2>&1 &
  PIDS+=($!)
  if [[ $composite == composite ]]; then
    xcompmgr -c >/dev/null 2>&1 &
    PIDS+=($!)
  fi
  local tint=(--transparent false)
  [[ $tone == dark ]] && tint=(--transparent true --alpha 0 --tint 0x202020)
  trayer --edge "$edge" --align right --widthtype request --height $TRAY --SetDockType true "${tint[@]}" \
    >/dev/null 2>&1 &
  PIDS+=($!)
  EDGE=$edge
  sleep 1
}

stop_desktop() {
  local pid
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    pid=${PIDS[i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${PIDS[@]}"; do
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  done
  PIDS=()
}
trap stop_desktop EXIT

start_pellwick() {
  local scale=${1:-1}
  QT_SCALE_FACTOR=$scale "$PELLWICK" -demo >>"$STATE/pellwick.log" 2>&1 &
  PIDS+=($!)
  sleep 3
}

shot() {
  sleep 0.6
  import -window root "$OUT/$1.png"
  echo "$OUT/$1.png"
}

# The tray item sits at the right end of the tray.
tray_click() {
  local y=$((TRAY / 2))
  [[ $EDGE == bottom ]] && y=$((H - TRAY / 2))
  xdotool mousemove $((W - 14)) "$y" click "${1:-1}"
  sleep 1
}

# A zoomed picture of the tray's right end, to judge the icon against the tray.
tray_crop() {
  local y=0
  [[ $EDGE == bottom ]] && y=$((H - TRAY))
  import -window root -crop "120x${TRAY}+$((W - 120))+$y" -filter point -resize 400% "$OUT/$1.png"
  echo "$OUT/$1.png"
}

key() {
  xdotool key --delay 120 "$@"
  sleep 0.5
}

# Clicks at a point (scale 1) inside the window whose title is `name`; a negative x counts from the
# window's right edge, so a point near that edge holds whatever the window's width.
click_in() {
  local name=$1 x=$2 y=$3 id left top
  id=$(xdotool search --onlyvisible --name "^$name\$" | tail -1)
  left=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
  top=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
  ((x < 0)) && x=$(($(xwininfo -id "$id" | awk '/Width:/ {print $2}') + x))
  xdotool mousemove $((left + x)) $((top + y)) click 1
  sleep 0.8
}

# Four more projects, one of them for a client with a long name, through "Import CSV…".
write_history() {
  local day
  day=$(date -u +%F)
  {
    echo "Date,Start,End,Client,Project,Notes,Hours"
    echo "$day,${day}T06:00:00Z,${day}T06:30:00Z,Umbrella,Field Study,,0.50"
    echo "$day,${day}T06:30:00Z,${day}T07:00:00Z,Umbrella,Research,,0.50"
    echo "$day,${day}T07:00:00Z,${day}T07:30:00Z,Hooli,Compression,,0.50"
    echo "$day,${day}T07:30:00Z,${day}T08:00:00Z,Vandelay Industries International Import Export,Latex Imports,,0.50"
  } >"$STATE/history.csv"
}

# scripts/journey-screenshots.sh sources the desktop above and takes its own tour.
if [[ ${BASH_SOURCE[0]} != "$0" ]]; then
  return 0
fi

[[ -x $PELLWICK ]] || { echo "no $PELLWICK: build first" >&2; exit 1; }
need
mkdir -p "$OUT" "$STATE"
rm -f "$OUT"/*.png "$STATE/pellwick.log"
write_portal
write_history

echo "== tray at the top, light desktop, scale 1"
start_desktop top light
start_pellwick 1
shot 01-first-launch-welcome
key Tab Tab
shot 02-welcome-keyboard-focus
key Escape
tray_crop 03-tray-light
tray_click 1
shot 04-panel-from-top
key ctrl+1
shot 05-panel-after-switch
key ctrl+alt+period
shot 06-panel-after-stop
key ctrl+shift+r
shot 07-panel-after-continue
key Escape
tray_click 3
shot 08-tray-menu
key Down Down Return
shot 09-settings-business
click_in Settings 254 16
shot 10-settings-general
# "Import CSV…", then the file dialog's name field.
click_in Settings 446 354
xdotool type --delay 20 "$STATE/history.csv"
key Return
shot 11-import-result
key Return
click_in Settings 421 501
shot 12-show-in-file-manager-without-one
key Return
click_in Settings 340 91
shot 13-settings-dark
click_in Settings 439 91
shot 14-settings-light-again
click_in Settings 340 91
key Escape
xdotool search --onlyvisible --name '^Pellwick$' windowactivate 2>/dev/null || true
sleep 1
shot 15-main-window-dark
key shift+Tab
shot 16a-focus-from-the-end
key Down
shot 16b-sidebar-by-keyboard
key Down
shot 16c-sidebar-next-section
# The invoice list: back from the pane to its selected row, then the arrows move the selection.
key ctrl+4 shift+Tab
shot 16d-invoices-selected-row-focused
key Down
shot 16e-invoices-arrow-down
click_in Pellwick 25 10
key Down Return
shot 17-about
key Return
tray_click 1
shot 18-panel-dark-with-search-field
# The imported project of the client with the long name is the newest: the first row.
key ctrl+1
shot 19-panel-long-client-name
# From the notes field (clicked, at scale 1 with the tray at the top), past the Stop button.
xdotool mousemove $((W - 160)) 236 click 1
sleep 0.5
key Tab Tab
shot 20a-panel-tab-from-the-notes
# Into the search field, clicked.
xdotool mousemove $((W - 160)) 368 click 1
sleep 0.5
xdotool type --delay 60 "re"
shot 20b-panel-search-results
key ctrl+1
shot 21-panel-after-start-from-search
key Escape
stop_desktop

echo "== tray at the bottom, dark desktop with a compositor, scale 1"
start_desktop bottom dark composite
start_pellwick 1
key Escape
tray_crop 30-tray-dark
tray_click 1
shot 31-panel-from-bottom
key ctrl+alt+period
shot 32-panel-bottom-after-stop
key ctrl+1
shot 33-panel-bottom-after-start
key Escape
# The desktop turns light while the program is idle in the tray.
kill -USR1 "$PORTAL"
sleep 1
tray_crop 34-tray-after-the-desktop-turned-light
stop_desktop

for scale in 1.25 2; do
  echo "== tray at the bottom, light desktop, scale $scale"
  start_desktop bottom light
  start_pellwick "$scale"
  shot "40-main-window-scale-$scale"
  key Escape
  tray_click 1
  shot "41-panel-scale-$scale"
  key ctrl+alt+period
  shot "42-panel-after-stop-scale-$scale"
  key Escape
  tray_click 3
  key Down Down Return
  shot "43-settings-scale-$scale"
  key Escape
  xdotool search --onlyvisible --name '^Pellwick$' windowactivate 2>/dev/null || true
  sleep 1
  # The tallest sheet, over the window and inside the screen.
  key ctrl+4 ctrl+shift+n
  shot "44-invoice-sheet-scale-$scale"
  key Escape
  stop_desktop
done

echo "screenshots in $OUT"
