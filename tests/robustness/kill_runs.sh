#!/usr/bin/env bash
# kill -9 at random moments of a long --pdf run with history, then check what is left:
#   tests/robustness/kill_runs.sh [--program-dir DIR] [--slips N] [--kills K] [--seed S] [--keep]
# A fresh application-data folder gets N recipients; one uncut run measures how long a run takes;
# then K runs of "tegiru_xe2 --pdf out.pdf --ids all" are killed with SIGKILL: most at random
# moments spread over the whole run (one in each K-th of it), one while the history transaction
# is open (its journal exists), one right after it has been committed. After every kill:
#   - the PDF exists exactly when the run's history rows exist, and has one page per row (a
#     kill in the instant between commit and rename leaves the rows marked as waiting for the
#     PDF: the next start, --check here, removes them and says so);
#   - PRAGMA integrity_check is "ok" for every database file;
#   - nothing but out.pdf is left in the output folder (no temporary file);
#   - --check exits 0 (it opens the files as the program always does, rolling a journal back),
#     and a last uncut run prints every slip.
# Prints one table row per kill; exit 0 when every check held, 1 otherwise, 77 when a tool is
# missing (sqlite3, pdfinfo).
set -uo pipefail

program_dir="$(cd "$(dirname "$0")/../.." && pwd)/build"
slips=10000
kills=10
seed=$$
keep=0
while [[ $# -gt 0 ]]; do
    case "$1" in
    --program-dir) program_dir="$2"; shift 2 ;;
    --slips) slips="$2"; shift 2 ;;
    --kills) kills="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
for tool in sqlite3 pdfinfo; do
    # Under CI the set-up has installed both: a missing one fails instead of skipping.
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; [[ ${CI:-} == true ]] && exit 1; exit 77; }
done
program="$program_dir/tegiru_xe2"
[[ -x $program ]] || { echo "no program at $program" >&2; exit 2; }
RANDOM=$seed

work="$(mktemp -d "${TMPDIR:-/tmp}/kill_runs.XXXXXX")"
[[ $keep == 1 ]] || trap 'rm -rf "$work"' EXIT
export OMBARO_APPDATA="$work/appdata"
export QT_QPA_PLATFORM=offscreen
database="$OMBARO_APPDATA/ombaro/database"
outdir="$work/out"
out="$outdir/out.pdf"
journal="$database/membersXe2.db3-journal"
mkdir -p "$outdir"

"$program" --check >/dev/null || { echo "start-up failed" >&2; exit 1; }
sqlite3 "$database/addressXe2.db3" <<SQL
BEGIN;
UPDATE company SET NAMAE1 = '株式会社おんばろ商店', ZIPCODE = '1500001', area = '東京都', city = '渋谷区',
    location = '神宮前1-2-3', tel = '03-1111-2222' WHERE ID = 1;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $slips)
INSERT INTO address (ID, NAMAE1, namae2, zipcode, area, city, location, building, tel)
SELECT i, '山田', '太郎' || i, printf('%07d', 1000000 + i), '神奈川県', '横浜市中区',
       '山下町' || (i % 50 + 1) || '-' || (i % 7 + 1), CASE WHEN i % 3 THEN 'マンション' || i || '号' ELSE '' END,
       '045-' || (100 + i % 900) || '-' || (1000 + i % 9000) FROM n;
COMMIT;
SQL
sqlite3 "$database/membersXe2.db3" <<SQL
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $slips)
INSERT INTO memberitem SELECT i, 40, 1, 0, '食品', '菓子詰め合わせ', 'ワレモノ注意', '', '',
       '2027/1/' || (i % 28 + 1), '午前中', 0, i % 3 + 1, i % 20, 0, '', '' FROM n;
COMMIT;
SQL

rows() { sqlite3 "$database/membersXe2.db3" "SELECT count(*) FROM sender" 2>/dev/null || echo "?"; }
now() { date +%s.%N; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }

failed=0
# One uncut run: how long a run takes, and that it is whole.
before=$(rows)
start=$(now)
"$program" --pdf "$out" --ids all >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
total=$(minus "$(now)" "$start")
after=$(rows)
echo "uncut run: $slips slips in ${total} s, $(pages "$out") pages, $((after - before)) history rows"
[[ $(pages "$out") == "$slips" && $((after - before)) == "$slips" ]] || failed=1
rm -f "$out"

printf '| # | kill after (s) | phase at the kill | PDF pages | new history rows | integrity | left in the folder | --check | verdict |\n'
printf '|---|---|---|---|---|---|---|---|---|\n'
for ((k = 1; k <= kills; ++k)); do
    before=$(rows)
    "$program" --pdf "$out" --ids all >/dev/null 2>"$work/err" &
    pid=$!
    start=$(now)
    mode=random
    if ((kills >= 3 && k == kills - 1)); then
        mode=journal
    elif ((kills >= 3 && k == kills)); then
        mode=committed
    fi
    case $mode in
    random)
        # One kill in each K-th of the run, at a random moment inside it.
        delay=$(awk -v t="$total" -v k="$k" -v r="$RANDOM" -v n="$kills" 'BEGIN { printf "%.3f", t * (k - 1 + r / 32768) / n }')
        sleep "$delay"
        ;;
    journal)
        while kill -0 "$pid" 2>/dev/null && [[ ! -e $journal ]]; do sleep 0.005; done
        ;;
    committed)
        while kill -0 "$pid" 2>/dev/null && [[ ! -e $journal ]]; do sleep 0.005; done
        while kill -0 "$pid" 2>/dev/null && [[ -e $journal ]]; do :; done
        ;;
    esac
    if [[ -e $journal ]]; then phase="history (transaction open)"
    elif [[ -e $out ]]; then phase="after the rename"
    elif [[ $mode == committed ]]; then phase="history committed, PDF not yet in place"
    else phase="start-up or rendering"; fi
    if kill -9 "$pid" 2>/dev/null; then killed=yes; else killed=no; phase="finished before the kill"; fi
    wait "$pid" 2>/dev/null
    elapsed=$(minus "$(now)" "$start")

    new=$(($(rows) - before))
    if [[ -e $out ]]; then pdf=$(pages "$out"); pdf=${pdf:-unreadable}; else pdf=none; fi
    integrity=ok
    for db in "$database"/*.db3; do
        [[ $(sqlite3 "$db" "PRAGMA integrity_check" 2>&1) == ok ]] || integrity="$(basename "$db") damaged"
    done
    left=$(ls -A "$outdir" | grep -v '^out\.pdf$' | tr '\n' ' ')
    "$program" --check >/dev/null 2>"$work/check"
    check=$?
    # The start after the kill: rows whose PDF never took its name are gone.
    kept=$(($(rows) - before))

    verdict=ok
    if [[ $pdf == none && $kept != 0 ]]; then
        verdict=FAIL
    elif [[ $pdf == none && $new != 0 ]]; then
        verdict="rows without PDF removed at the next start"
    elif [[ $pdf != none && ($pdf != "$new" || $new != "$slips") ]]; then
        verdict=FAIL
    fi
    [[ $integrity == ok && -z $left && $check == 0 ]] || verdict=FAIL
    [[ $verdict == FAIL ]] && failed=1
    echo "| $k | $elapsed | $phase | $pdf | $new | $integrity | ${left:-nothing else} | exit $check | $verdict |"
    rm -f "$out"
done

before=$(rows)
"$program" --pdf "$out" --ids all >/dev/null 2>"$work/err" || { cat "$work/err" >&2; failed=1; }
after=$(rows)
echo "last uncut run: $(pages "$out") pages, $((after - before)) history rows"
[[ $(pages "$out") == "$slips" && $((after - before)) == "$slips" ]] || failed=1
[[ $keep == 1 ]] && echo "kept: $work"
exit $failed
