#!/usr/bin/env bash
# Runs one test command with fresh, private HOME, TMPDIR and XDG folders and
# the offscreen Qt platform, and removes them afterwards.
set -u
root="$1"; shift
mkdir -p "$root"
dir=$(mktemp -d "$root/t.XXXXXX")
export HOME="$dir/home" TMPDIR="$dir/tmp"
export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data"
export XDG_CACHE_HOME="$dir/cache" XDG_STATE_HOME="$dir/state"
export XDG_RUNTIME_DIR="$dir/runtime"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$TMPDIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$@"
rc=$?
rm -rf "$dir"
exit $rc
