#!/bin/sh
# Runs a command in a network namespace of its own that has only loopback, with a private /tmp.
# Tests that host on UDP port 60000, start Xvfb displays or look for games on the network run inside it, so
# nothing they send leaves the machine and two runs side by side cannot take each other's port or display.
# Needs root (or user namespaces); the caller's files outside /tmp stay visible, and so does the working directory
# when it lies under /tmp (a checkout cloned there): it is mounted again at its own path inside the private /tmp.
exec unshare -n -m --propagation private sh -c '
  set -e
  ip link set lo up
  here=$(pwd -P)
  case "$here" in
  /tmp/*)
    # The machine'"'"'s /tmp stays reachable through a folder of this namespace while the private one covers it.
    stash=$(mktemp -d /run/tidewater-isolated.XXXXXX)
    mount --bind /tmp "$stash"
    mount -t tmpfs tmpfs /tmp
    mkdir -p "$here"
    mount --bind "$stash/${here#/tmp/}" "$here"
    umount "$stash"
    rmdir "$stash"
    cd "$here"
    ;;
  *)
    mount -t tmpfs tmpfs /tmp
    ;;
  esac
  exec "$@"' isolated "$@"
