#!/usr/bin/env bash
# Runs one test executable in a private HOME with pinned platform, locale and time zone,
# so no test touches the user's files, the desktop or the machine's settings.
# PELLWICK_TEST_LOCALE picks another locale than en_US.UTF-8 (for instance C.UTF-8).
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/pellwick-test.XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/home" "$dir/config" "$dir/data" "$dir/cache" "$dir/runtime"
chmod 700 "$dir/runtime"
export HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
export XDG_CACHE_HOME="$dir/cache" XDG_RUNTIME_DIR="$dir/runtime" TMPDIR="$dir"
locale=${PELLWICK_TEST_LOCALE:-en_US.UTF-8}
# PELLWICK_TEST_SCREEN names a JSON file describing the offscreen screens (size, scale).
export QT_QPA_PLATFORM=offscreen${PELLWICK_TEST_SCREEN:+:configfile=$PELLWICK_TEST_SCREEN} LANG="$locale" LC_ALL="$locale" LANGUAGE="${locale%%.*}" TZ=Europe/Berlin
unset PELLWICK_TEST_LOCALE PELLWICK_TEST_SCREEN DISPLAY WAYLAND_DISPLAY PELLWICK_TEST_RUN
# Both buses point at nothing: the desktop's session would answer the appearance, and a start
# outside test-run mode would ask the machine's logind for a sleep lock. Tests that play a
# service start a bus of their own (tests/support/PrivateBus.h).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-session-bus" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/no-system-bus"
"$@"
