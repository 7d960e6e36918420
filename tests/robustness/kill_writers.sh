#!/usr/bin/env bash
# kill -9 at random moments of every command that writes, then check what is left:
#   tests/robustness/kill_writers.sh [--program-dir DIR] [--rows N] [--kills K] [--seed S] [--keep]
#       [--only COMMAND]
# Commands: --import, --backup, --restore, --paste-mail, --reprint, --export-csv,
# --export-senders, --export-history, --pdf (the long --pdf check is kill_runs.sh). A fresh
# application-data folder gets N recipients and N history rows; for each command one uncut run
# measures how long it takes and gives the state "after"; then K runs are killed with SIGKILL at
# moments spread over that time (one in each K-th of it). After every kill:
#   - PRAGMA integrity_check is "ok" for both database files;
#   - --check exits 0: the next start works (it finishes or undoes an interrupted restore and
#     removes history rows whose PDF never took its name);
#   - the data is wholly as before or wholly as after the command: the counts of recipients and
#     history rows, the single-slip file, the output file (absent, or the whole file of an uncut
#     run), a backup folder (nothing, or both files complete);
#   - no temporary file of the program is left in the database folder or the output folder (a
#     backup folder's leftovers go with the next backup into it; SQLite's journals are not
#     counted).
# Prints one table row per kill; exit 0 when every check held, 1 otherwise, 77 when a tool is
# missing (sqlite3, unzip, pdfinfo).
set -uo pipefail

program_dir="$(cd "$(dirname "$0")/../.." && pwd)/build"
rows=20000
kills=5
seed=$$
keep=0
only=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --program-dir) program_dir="$2"; shift 2 ;;
    --rows) rows="$2"; shift 2 ;;
    --kills) kills="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    --only) only="$2"; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
for tool in sqlite3 unzip pdfinfo; do
    # Under CI the set-up has installed every tool: a missing one fails instead of skipping.
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; [[ ${CI:-} == true ]] && exit 1; exit 77; }
done
program="$program_dir/tegiru_xe2"
[[ -x $program ]] || { echo "no program at $program" >&2; exit 2; }
RANDOM=$seed

work="$(mktemp -d "${TMPDIR:-/tmp}/kill_writers.XXXXXX")"
[[ $keep == 1 ]] || trap 'rm -rf "$work"' EXIT
export OMBARO_APPDATA="$work/appdata"
export QT_QPA_PLATFORM=offscreen
database="$OMBARO_APPDATA/ombaro/database"
conf="$OMBARO_APPDATA/ombaro/tegiru_xe2/conf"
outdir="$work/out"
mkdir -p "$outdir"

"$program" --check >/dev/null || { echo "start-up failed" >&2; exit 1; }
sqlite3 "$database/addressXe2.db3" <<SQL
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
INSERT INTO address (ID, NAMAE1, namae2, zipcode, area, city, location, tel)
SELECT i, '山田', '太郎' || i, printf('%07d', 1000000 + i), '神奈川県', '横浜市中区', '山下町' || i,
       '045-' || (100 + i % 900) || '-' || (1000 + i % 9000) FROM n;
COMMIT;
SQL
sqlite3 "$database/membersXe2.db3" <<SQL
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
INSERT INTO sender (kind, senderdate, namae1, address1, tel)
SELECT 40, '2026/12/' || (i % 28 + 1), '履歴' || i, '東京都港区' || i, '03-1234-' || (1000 + i % 9000) FROM n;
COMMIT;
SQL
# A backup of a different point in time, for --restore: half the recipients, a third of the rows.
mkdir -p "$work/backup"
"$program" --backup "$work/backup" >/dev/null || { echo "backup failed" >&2; exit 1; }
sqlite3 "$work/backup/addressXe2.db3" "DELETE FROM address WHERE ID % 2 = 0"
sqlite3 "$work/backup/membersXe2.db3" "DELETE FROM sender WHERE ID % 3 <> 0"
# A CSV file for --import, and a mail for --paste-mail.
awk -v n="$rows" 'BEGIN { print "氏名,郵便番号,住所"; for (i = 1; i <= n; ++i) printf "取込 %d,1500001,東京都渋谷区神宮前%d\r\n", i, i }' >"$work/in.csv"
seq 1 $((rows < 2000 ? rows : 2000)) >"$work/ids.txt"
printf '[送付先] 山田 花子 (ヤマダ ハナコ) 様\n〒100-0005 東京都千代田区丸の内1-1\n(TEL) 090-1234-5678\n[商品]\nりんご\n' >"$work/mail.txt"

count() { sqlite3 "$database/$1" "SELECT count(*) FROM $2" 2>/dev/null || echo "?"; }
state() { echo "$(count addressXe2.db3 address)/$(count membersXe2.db3 sender)"; }
now() { date +%s.%N; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }
digest() { if [[ -e $1 ]]; then md5sum <"$1" | cut -c1-32; else echo none; fi; }
snapshot() {
    mkdir -p "$work/snap"
    rm -f "$work/snap/"*
    cp "$database/addressXe2.db3" "$database/membersXe2.db3" "$work/snap/"
    cp "$conf/singledata.txt" "$work/snap/" 2>/dev/null || true
}
put_back() {
    cp "$work/snap/addressXe2.db3" "$work/snap/membersXe2.db3" "$database/"
    rm -f "$conf/singledata.txt"
    [[ -e $work/snap/singledata.txt ]] && cp "$work/snap/singledata.txt" "$conf/"
    rm -f "$database/.restore-in-progress" "$database"/.*.db3.* "$database"/*.db3-journal "$database"/*.db3-mj*
}

# What a command writes, and how its result is told: "db" (the counts), "slip" (the single-slip
# file), "file" (the output file), "backup" (the backup folder).
arguments() {
    case $1 in
    import) echo "--import $work/in.csv --map 名前1,郵便番号,都道府県 --duplicates add" ;;
    backup) echo "--backup $outdir/b" ;;
    restore) echo "--restore $work/backup" ;;
    paste-mail) echo "--paste-mail $work/mail.txt" ;;
    reprint) echo "--reprint $((rows / 2))" ;;
    export-csv) echo "--export-csv $outdir/out.csv" ;;
    export-senders) echo "--export-senders $outdir/out.csv" ;;
    export-history) echo "--export-history $outdir/out.xlsx" ;;
    pdf) echo "--pdf $outdir/out.pdf --ids-file $work/ids.txt" ;;
    esac
}
# The state a command leaves, as one word to compare.
result() {
    case $1 in
    import | restore) state ;;
    pdf) echo "$(state) pdf:$( [[ -e $outdir/out.pdf ]] && pdfinfo "$outdir/out.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }' || echo none)" ;;
    paste-mail | reprint) digest "$conf/singledata.txt" ;;
    export-csv | export-senders) digest "$outdir/out.csv" ;;
    export-history) if [[ -e $outdir/out.xlsx ]]; then unzip -tq "$outdir/out.xlsx" >/dev/null 2>&1 && echo whole || echo broken; else echo none; fi ;;
    backup)
        if [[ -e $outdir/b/addressXe2.db3 && -e $outdir/b/membersXe2.db3 ]]; then
            [[ $(sqlite3 "$outdir/b/addressXe2.db3" "PRAGMA integrity_check") == ok &&
                $(sqlite3 "$outdir/b/membersXe2.db3" "PRAGMA integrity_check") == ok ]] && echo both || echo broken
        elif [[ -e $outdir/b/addressXe2.db3 || -e $outdir/b/membersXe2.db3 ]]; then echo one
        else echo none; fi
        ;;
    esac
}

failed=0
commands=(import backup restore paste-mail reprint export-csv export-senders export-history pdf)
[[ -n $only ]] && commands=("$only")
printf '| command | # | kill after (s) | result | integrity | --check | left over | verdict |\n'
printf '|---|---|---|---|---|---|---|---|\n'
for command in "${commands[@]}"; do
    snapshot
    rm -rf "${outdir:?}"/* "$outdir"/.[!.]* 2>/dev/null
    mkdir -p "$outdir/b"
    before=$(result "$command")
    start=$(now)
    # shellcheck disable=SC2046
    "$program" $(arguments "$command") >/dev/null 2>"$work/err" || { echo "$command: uncut run failed: $(cat "$work/err")"; failed=1; continue; }
    total=$(minus "$(now)" "$start")
    after=$(result "$command")
    echo "| $command | uncut | $total | $before -> $after | | | | |"
    for ((k = 1; k <= kills; ++k)); do
        put_back
        rm -rf "${outdir:?}"/out.*
        [[ $command == backup ]] || { rm -rf "$outdir/b"; mkdir -p "$outdir/b"; }
        [[ $command == backup ]] && rm -f "$outdir/b/addressXe2.db3" "$outdir/b/membersXe2.db3"
        # shellcheck disable=SC2046
        "$program" $(arguments "$command") >/dev/null 2>"$work/err" &
        pid=$!
        delay=$(awk -v t="$total" -v k="$k" -v r="$RANDOM" -v n="$kills" 'BEGIN { printf "%.3f", t * (k - 1 + r / 32768) / n }')
        sleep "$delay"
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        integrity=ok
        for db in "$database/addressXe2.db3" "$database/membersXe2.db3"; do
            [[ $(sqlite3 "$db" "PRAGMA integrity_check" 2>&1) == ok ]] || integrity="$(basename "$db") damaged"
        done
        "$program" --check >/dev/null 2>"$work/check"
        check=$?
        got=$(result "$command")
        if [[ $command == backup ]]; then
            # The next backup into the folder clears what a killed one left.
            rm -f "$outdir/b/addressXe2.db3" "$outdir/b/membersXe2.db3"
            "$program" --backup "$outdir/b" >/dev/null 2>&1 || check="$check, next backup failed"
        fi
        # SQLite's own journals are its business (a journal without its master journal is stale
        # and ignored); the program's temporary files are not.
        left=$( (ls -A "$database" | grep -v -E '^(addressXe2|membersXe2|zipcode)\.db3(-journal|-mj[0-9A-F]+)?$'
            ls -A "$outdir" | grep -v -E '^(b|out\.(csv|xlsx|pdf))$'
            [[ $command == backup ]] && ls -A "$outdir/b" | grep -v -E '^(addressXe2|membersXe2)\.db3$') | tr '\n' ' ')
        verdict=ok
        [[ $got == "$before" || $got == "$after" ]] || verdict=FAIL
        [[ $integrity == ok && $check == 0 && -z $left ]] || verdict=FAIL
        [[ $verdict == FAIL ]] && failed=1
        echo "| $command | $k | $delay | $got | $integrity | exit $check | ${left:-nothing} | $verdict |"
    done
    put_back
done
[[ $keep == 1 ]] && echo "kept: $work"
exit $failed
