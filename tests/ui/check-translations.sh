#!/usr/bin/env bash
# Fails when a translation file of the window is out of step with the code or
# not finished: lupdate, run on a copy of each ui/translations/*.ts, must
# leave the copy as it is (no text added to the code or gone from it), and
# every text must have its translation (none unfinished or empty).  Fails as
# well for a text of the window that bypasses translation: a QStringLiteral in
# ui/ holding Japanese or two English words, unless it is listed in
# tests/ui/untranslated-texts.txt.
#
#   tests/ui/check-translations.sh [LUPDATE]
#
# The fix for either: scripts/update-translations.sh, then translate what it
# marks unfinished.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ $# -ge 1 ]; then export LUPDATE=$1; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
shopt -s nullglob
files=(ui/translations/veltrim_*.ts)
[ ${#files[@]} -gt 0 ] || { echo "no translation files in ui/translations" >&2; exit 1; }
for ts in "${files[@]}"; do
  copy=$work/$(basename "$ts")
  cp "$ts" "$copy"
  scripts/update-translations.sh "$copy"
  if ! diff -u "$ts" "$copy" >"$work/diff"; then
    echo "$ts is out of step with the code (run scripts/update-translations.sh):" >&2
    cat "$work/diff" >&2
    status=1
  fi
  # A text without its translation: marked unfinished by lupdate, or left empty.
  if grep -n -B3 -E 'type="(unfinished|vanished|obsolete)"|<translation></translation>|<translation/>|<numerusform></numerusform>' \
      "$copy" >"$work/untranslated"; then
    echo "$ts has texts without a finished translation:" >&2
    cat "$work/untranslated" >&2
    status=1
  fi
done

# Words written straight into the window, past tr().
grep -hoP 'QStringLiteral\("(?:[^"\\]|\\.)*"\)' ui/*.cpp ui/*.h |
  sed -E 's/^QStringLiteral\("(.*)"\)$/\1/' |
  grep -P '[^\x00-\x7F]|[A-Za-z]{2,} [A-Za-z]{2,}' | LC_ALL=C sort -u >"$work/literal" || true
grep -v '^#' tests/ui/untranslated-texts.txt | LC_ALL=C sort -u >"$work/allowed"
if LC_ALL=C comm -23 "$work/literal" "$work/allowed" | grep . >"$work/bypassing"; then
  echo "texts of the window that bypass translation (use tr(), or list them in tests/ui/untranslated-texts.txt):" >&2
  cat "$work/bypassing" >&2
  status=1
fi
exit $status
