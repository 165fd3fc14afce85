#!/usr/bin/env bash
# Runs a command with the program's service origin set to the local stand-in of the service, whose port
# the stand-in wrote into its folder (ZELMO_SERVICE_STANDIN_DIR): the program reads the origin once, when
# it starts.
set -eu
port=$(sed -n 's/^service=//p' "$ZELMO_SERVICE_STANDIN_DIR/ports")
export ZELMO_TRANSLATOR_SERVICE_ORIGIN=https://127.0.0.1:$port
exec "$@"
