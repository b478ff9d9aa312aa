#!/bin/sh
# Sets up and builds when needed, then starts the game.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/adventure
