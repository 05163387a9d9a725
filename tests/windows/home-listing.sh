#!/bin/sh
# Lists what wine would leave in the home folder $HOME (its prefix, menu entries, file types,
# icons, caches), each with its modification time, or "absent": the same listing before and
# after a run shows that the run left the home folder as it found it.
# Usage: home-listing.sh
for path in .wine .config/menus .config/wine .local/share/applications \
            .local/share/desktop-directories .local/share/icons .local/share/mime .cache/wine; do
  if [ -e "$HOME/$path" ]; then
    printf '%s %s\n' "$path" "$(stat -c %Y "$HOME/$path")"
  else
    printf '%s absent\n' "$path"
  fi
done
