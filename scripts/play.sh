#!/bin/sh
# Sets up and builds the game when needed (not its tests), then starts it.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh game
exec build/adventure
