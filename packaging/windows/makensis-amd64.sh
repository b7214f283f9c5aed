#!/bin/sh
# makensis building a 64-bit installer, for cpack's NSIS generator (CPACK_NSIS_EXECUTABLE):
# the target is set before the script, which cpack's own options cannot pass as one argument.
exec makensis "-XTarget amd64-unicode" "$@"
