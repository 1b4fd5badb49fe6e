#!/bin/sh
# Runs a command in a network namespace of its own that has only loopback, with a private /tmp.
# Tests that host on UDP port 60000, start Xvfb displays or look for games on the network run inside it, so
# nothing they send leaves the machine and two runs side by side cannot take each other's port or display.
# Needs root (or user namespaces); the caller's files outside /tmp stay visible.
exec unshare -n -m --propagation private \
  sh -c 'ip link set lo up && mount -t tmpfs tmpfs /tmp && exec "$@"' isolated "$@"
