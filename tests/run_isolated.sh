#!/usr/bin/env bash
# Runs one test executable in a private HOME with pinned platform, locale and time zone,
# so no test touches the user's files, the desktop or the machine's settings.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/pellwick-test.XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/home" "$dir/config" "$dir/data" "$dir/cache" "$dir/runtime"
chmod 700 "$dir/runtime"
export HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
export XDG_CACHE_HOME="$dir/cache" XDG_RUNTIME_DIR="$dir/runtime" TMPDIR="$dir"
export QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 LANGUAGE=en_US TZ=Europe/Berlin
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY XCTestConfigurationFilePath
"$@"
