#!/bin/sh
# Starts Cinderwell from its asset folder: the game reads Graphics/, Font/,
# Shaders/ and Sounds/ from the working directory first (beside the program,
# under lib/, they are not). Both folders are found from
# where this script lies, so the installation works under any prefix.
# File names given on the command line (--record, --replay) are meant from
# the folder the game was started in, which the game learns from
# CINDERWELL_CALLER_FOLDER.
here=$(dirname "$(readlink -f "$0")")
CINDERWELL_CALLER_FOLDER=$(pwd)
export CINDERWELL_CALLER_FOLDER
cd "$here/../share/cinderwell" || exit 1
exec "$here/../lib/cinderwell/cinderwell" "$@"
