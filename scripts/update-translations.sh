#!/usr/bin/env bash
# Brings the window's translation files (ui/translations/*.ts) in step with
# the code: texts new in the code are added, unfinished, for a translator to
# fill in (Qt Linguist, or any editor); texts gone from the code are dropped.
# The sources name no places (line numbers), so an edit that only moves a text
# leaves the files as they are.
#
#   scripts/update-translations.sh             update every .ts file
#   scripts/update-translations.sh FILE.ts...  update (or create) these
#
# The cipher core marks the texts the window shows with VELTRIM_WINDOW_TEXT
# (cipher/messages.h), read here as Qt's QT_TRANSLATE_NOOP.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
if [ $# -eq 0 ]; then set -- ui/translations/veltrim_*.ts; fi
for ts in "$@"; do
  lang=$(basename "$ts" .ts); lang=${lang#veltrim_}
  "$lupdate" -silent -locations none -no-obsolete -no-ui-lines -I . -source-language ja -target-language "$lang" \
    -tr-function-alias QT_TRANSLATE_NOOP+=VELTRIM_WINDOW_TEXT -extensions h,cpp ui cipher -ts "$ts"
done
