#!/usr/bin/env bash
# tools/help/make_pictures.sh [BUILD_DIR]
# Remakes the manual's pictures (install/help/images/*.png) from the program itself: prepares a
# data folder with made-up shop data (tools/help/sample: ten recipients imported from a CSV
# file, two senders, three printed slips in the history), starts each edition on a virtual
# 1366x768 screen (Xvfb) and works it as a user does, with keys, clicks and typing (xdotool);
# each window or dialog is saved at its real size (ImageMagick's import), in 256 colours.
# Run it after changing a window, look at the pictures, and commit them. Needs the build
# (BUILD_DIR, default build/); installs xvfb, xdotool, xclip and imagemagick when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$root/build}")
sample=$root/tools/help/sample
out=$root/install/help/images

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v xclip >/dev/null || need+=(xclip)
[[ -x /usr/bin/import && -x /usr/bin/convert ]] || need+=(imagemagick)
command -v sqlite3 >/dev/null || need+=(sqlite3)
if ((${#need[@]})); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi

work=$(mktemp -d)
export OMBARO_APPDATA=$work/appdata
export LANG=C.UTF-8
unset QT_QPA_PLATFORM
pid=""
xvfb=""
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# --- The data folder: what a shop has after a few days of use. ---------------------------------
prepare() {
    local edition=$1
    "$build/${edition}_xe2" --check >/dev/null
    sqlite3 "$OMBARO_APPDATA/ombaro/database/addressXe2.db3" <"$sample/senders.sql"
    "$build/${edition}_xe2" --import "$sample/recipients.csv" \
        --map 名前1,名前2,郵便番号,都道府県,市区町村,番地,ビル・マンション,電話番号,品名1 >/dev/null
    "$build/${edition}_xe2" --pdf "$work/run.pdf" --ids 1,2,3 >/dev/null
}

# --- The virtual screen and the steps. ----------------------------------------------------------
display=:$((300 + RANDOM % 300))
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 1 40); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

start() { # start PROGRAM [ARGS...]: starts a program and waits for its window
    "$@" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 80); do
        xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
        sleep 0.25
    done
    sleep 1.5
    main=$(xdotool search --onlyvisible --pid "$pid" | sort -n | head -1)
    refocus
}
# No window manager: the keyboard goes to the window given the focus, also after a dialog closed.
refocus() { xdotool windowfocus --sync "$main" 2>/dev/null || true; sleep 0.3; }
close() { key Escape; refocus; } # closes the dialog shown
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
}
key() { xdotool key --delay 80 "$@"; sleep 0.7; }
type_text() { xdotool type --delay 30 "$1"; sleep 0.3; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.7; }
dblclick() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; sleep 0.9; }
save() { # save NAME FILE: 256 colours, no metadata
    /usr/bin/convert "$2" -strip +dither -colors 256 -define png:compression-level=9 "PNG8:$out/$1.png"
    echo "$out/$1.png"
}
snap() { # snap NAME [PID]: the program's newest window (the dialog just opened) at its own size
    local window
    window=$(xdotool search --onlyvisible --pid "${2:-$pid}" 2>/dev/null | sort -n | tail -1)
    /usr/bin/import -window "$window" "$work/snap.png"
    save "$1" "$work/snap.png"
}
shot() { # shot NAME [WxH+X+Y]: the screen (a window with its open menu), or a part of it
    /usr/bin/import -window root "$work/shot.png"
    [[ -n ${2:-} ]] && /usr/bin/convert "$work/shot.png" -crop "$2" +repage "$work/shot.png"
    save "$1" "$work/shot.png"
}

mkdir -p "$out"
rm -f "$out"/*.png

prepare miroha

# --- The main window of edition 20 and its dialogs -------------------------------------------
start "$build/miroha_xe2"
shot main
key alt+h Up Up Return           # バージョン情報
snap about
close
key alt+h
shot help-menu
key Escape
key alt+f
shot file-menu
key Escape
click 37 116                     # 印刷設定
shot settings-page
click 100 188                    # the first sender
click 201 468                    # 編　集
snap sender-dialog
close
key F5                           # the slip itself, outside the recipient list
snap slip-edit
close
key F6
shot recipient-list
click 100 241                    # 高橋 健一
click 299 729                    # 選択中のお届け先を修正
snap recipient-dialog
close
click 355 176                    # ご依頼主検索
snap sender-search
close
key alt+e Up Return              # 郵便番号表
type_text 神楽坂
key Return
snap postal-code-guide
close
key alt+c
shot list-menu
key Escape
click 100 263                    # 中村 さくら
key F7
snap text-list
close
key ctrl+p
snap print-setup
close
shot preview
click 18 219
click 18 263
click 18 329
click 18 395
shot run-checked
key alt+c Down Down Down Down Return # チェックを入れたお届け先の品名を入れ替える
snap item-edit
close
click 121 116                    # 印刷位置調整
click 150 572                    # お届け先: 氏名
shot adjust-page
key F8
shot history
click 600 169                    # the newest record
click 916 119                    # 送付履歴を修正
snap history-record
close
# The marketplace mail, pasted with F9 from the clipboard into the slip editor, then kept.
click 37 116
xclip -selection clipboard -i <"$sample/mail.txt"
key F9
snap mail-paste
click 940 564                    # 保　存
refocus
# The CSV import tool, started from the menu: a window of its own, given the sample file.
key alt+c Up Up Return           # CSVファイルから取り込む
tool=""
for _ in $(seq 1 40); do
    tool=$(xdotool search --onlyvisible --class kanpuro 2>/dev/null | head -1) && break
    sleep 0.25
done
sleep 1
toolpid=$(xdotool getwindowpid "$tool")
xdotool windowfocus --sync "$tool"
sleep 0.3
click 808 654                    # CSVファイルを開く (the tool is centred on the screen)
sleep 1
xdotool windowfocus --sync "$(xdotool search --onlyvisible --pid "$toolpid" | sort -n | tail -1)"
type_text "$sample/recipients.csv"
key Return
sleep 1
# "1行目は見出し行ですか？" when asked: はい
if [[ $(xdotool search --onlyvisible --pid "$toolpid" | sort -n | tail -1) != "$tool" ]]; then key Return; fi
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$tool")"
shot kanpuro "${WIDTH}x${HEIGHT}+${X}+${Y}"
kill "$toolpid" 2>/dev/null || true
stop

# --- Every edition: its main window with the first recipient of the list ---------------------
for edition in senbaru miroha dokari tegiru wanoke izumaro; do
    start "$build/${edition}_xe2"
    if [[ $edition == izumaro ]]; then # no form of its own: a notice comes first
        key Return
        sleep 1.5
        main=$(xdotool search --onlyvisible --pid "$pid" | sort -n | head -1)
        refocus
    fi
    key F6
    click 100 219
    shot "edition-$edition"
    stop
done
