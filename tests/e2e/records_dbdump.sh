#!/usr/bin/env bash
# dbdump prints the demo project's database, and names the file that cannot be read.
set -euo pipefail
. "$(dirname "$0")/lib/on_error.sh"
build="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$build/make_demo" "$dir/demo" >/dev/null
out="$("$build/dbdump" "$dir/demo" --counts)"
echo "$out"
grep -Eq '^AnimeSet\.dat +[0-9]+ entries$' <<<"$out" || { echo "no AnimeSet count"; exit 1; }
grep -Eq '^AnimeFrameTable +[0-9]+ sequences$' <<<"$out" || { echo "no frame table"; exit 1; }
[ "$(echo "$out" | grep -c ' entries$')" -eq 10 ] || { echo "not ten files"; exit 1; }
stage="$("$build/dbdump" "$dir/demo" --counts --stage 'data\stg4\demo.stg4_000')"
grep -Eq '^stage data.stg4.demo\.stg4_000 \(file version 819\)$' <<<"$stage" || { echo "no stage line"; exit 1; }
grep -Eq '^  placed: 108 blocks, 3 characters \(5 flows\), 3 items$' <<<"$stage" || { echo "no stage counts"; exit 1; }
grep -Eq 'protagonist 0$' <<<"$stage" || { echo "no protagonist"; exit 1; }
if "$build/dbdump" "$dir/demo" --counts --stage 'data\stg4\none.stg4_000' >/dev/null 2>&1; then
  echo "a missing stage was not refused"; exit 1
fi
rm "$dir/demo/data/database/Picture.dat"
if err="$("$build/dbdump" "$dir/demo" 2>&1 >/dev/null)"; then echo "a missing file was not refused"; exit 1; fi
echo "$err"
case "$err" in *'data\database\Picture.dat の読み込みに失敗しました！'*) ;; *) echo "wrong message"; exit 1 ;; esac
echo "dbdump ok"
