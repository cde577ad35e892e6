#!/bin/sh
# Chromium with its profile on a small disk of its own (a 64 MiB tmpfs in a private mount
# namespace), so that the page's storage fills up for real: the page checks of a full
# storage launch the browser through this.
for arg in "$@"; do
  case "$arg" in --user-data-dir=*) profile=${arg#--user-data-dir=} ;; esac
done
[ -n "${profile:-}" ] || { echo "small_disk_chromium.sh: no --user-data-dir" >&2; exit 2; }
exec unshare --user --map-root-user --mount sh -c \
  'mount -t tmpfs -o size=64m tmpfs "$0" && exec /usr/bin/chromium "$@"' "$profile" "$@"
