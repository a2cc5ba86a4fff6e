#!/bin/sh
# Starts Cinderwell from its asset folder: the game reads Graphics/, Font/ and
# Shaders/ relative to the working directory. Both folders are found from
# where this script lies, so the installation works under any prefix.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../share/cinderwell" || exit 1
exec "$here/../lib/cinderwell/cinderwell" "$@"
