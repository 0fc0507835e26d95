#!/bin/sh
# Screenshots of the Windows configurator under wine on a virtual display, in English and Deutsch:
# the main window with a configuration open, its parameter dialog, the update dialog and the
# update history, each opened from the keyboard as a user would and taken once it has painted.
#
#   scripts/windows-shots.sh BUILD_DIR SHOTS_DIR
#
# BUILD_DIR is a build of preset windows; SHOTS_DIR gets, for LANG in en and de,
# LANG-main-window.png, LANG-parameter-dialog.png, LANG-update-dialog.png and LANG-history.png.
# The history holds two updates made beforehand by the command line with the test's fake updater
# standing in for the Ethernet updater.
set -eu
: "${HOME:=$(getent passwd "$(id -u)" | cut -d: -f6)}"
export HOME
# A prefix of its own, here as in every wine call below, the server's included: its dialog font is
# set apart from the tests' prefix.
export WINEPREFIX="${VO_SHOTS_WINEPREFIX:-$HOME/.cache/vo40913-wine-shots}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
REPO=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
SHOTS=$(cd "$2" && pwd)
QT_BIN=$(sed -n 's/^VO_WINDOWS_DEPS:PATH=//p' "$BUILD/CMakeCache.txt")/qt_full/bin
APP=$(mktemp -d)
trap 'rm -rf "$APP"' EXIT
cp "$BUILD/bin/vo40913-configurator.exe" "$BUILD/bin/vo40913-cli.exe" "$APP/"
cp -r "$REPO/data/LANGUAGE" "$REPO/data/MASTER" "$BUILD/bin/translations" "$APP/"
cp "$BUILD/bin/fake_updater.exe" "$APP/Ethernet_Update.exe"
# A stand-in firmware: the update checks that there is one.
echo "firmware" >"$APP/MASTER/Sim40913K.sim"
RUN="$REPO/scripts/wine-run.sh --dlls $QT_BIN"
# A wine server of this prefix started without the display would show the windows nowhere.
wineserver -k 2>/dev/null || true
wineboot -i >/dev/null 2>&1 </dev/null
# The windows ask for Verdana, a font of every Windows that wine lacks: Debian's DejaVu Sans, drawn
# after it, stands in, as fontconfig has it do on Linux. Message boxes take the system's dialog font,
# which wine names "MS Shell Dlg" and Qt does not find under that name: wine's own Tahoma (Debian's
# fonts-wine) is named instead, 11 pixels, normal weight (bold for captions). Either way Qt would
# fall back to a serif face that no Windows user sees.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Verdana /t REG_SZ /d "DejaVu Sans" /f \
    </dev/null >/dev/null 2>&1
FACE=$(printf '%s%0*d' 5400610068006f006d006100 $((128 - 24)) 0)
for METRIC in CaptionFont IconFont MenuFont MessageFont SmCaptionFont StatusFont; do
    WEIGHT=9001
    [ "$METRIC" = CaptionFont ] && WEIGHT=bc02
    wine reg add 'HKCU\Control Panel\Desktop\WindowMetrics' /v "$METRIC" /t REG_BINARY /f \
        /d "f5ffffff000000000000000000000000${WEIGHT}00000000000000000022$FACE" </dev/null >/dev/null 2>&1
done
CLI="$APP/vo40913-cli.exe"
$RUN "$CLI" new Plant1 </dev/null >/dev/null
$RUN "$CLI" set Plant1 Device_Type_Type=1 BAUD_RTU=4 PAR_RTU=2 \
    </dev/null >/dev/null
for EXIT in 0 3; do
    VO_FAKE_EXIT=$EXIT $RUN "$CLI" update Plant1 --ip 127.0.0.1 </dev/null >/dev/null 2>&1 || true
done
wineserver -k 2>/dev/null || true

xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    set -eu
    RUN=$1 APP=$2 SHOTS=$3
    PROGRAM=""
    trap "[ -z \"\$PROGRAM\" ] || kill \$PROGRAM 2>/dev/null || true" EXIT
    # Waits for the visible window whose title matches $1 and for its first paint (its picture no
    # longer of one colour and the same twice running), then takes the screen into $2.
    shot() {
        WINDOW=$(timeout 120 xdotool search --sync --onlyvisible --name "$1" | head -n 1)
        [ -n "$WINDOW" ] || { echo "no window \"$1\" showed" >&2; exit 1; }
        LAST="" TRIES=0
        while :; do
            TRIES=$((TRIES + 1))
            [ $TRIES -le 120 ] || { echo "the window \"$1\" did not paint" >&2; exit 1; }
            sleep 0.5
            import -window "$WINDOW" "$APP/window.png" 2>/dev/null || continue
            NOW=$(convert "$APP/window.png" -format "%k %#" info:)
            [ "${NOW%% *}" -gt 1 ] && [ "$NOW" = "$LAST" ] && break
            LAST=$NOW
        done
        import -window root "$2"
    }
    for LANGUAGE in English:en:"Set Communication":"Update Device by Ethernet":"Update History" \
        Deutsch:de:"Kommunikation einstellen":"Ethernet \\(UDP\\) aktualisieren":"Update-Verlauf"; do
        IFS=: read -r NAME CODE PARAMETERS UPDATE HISTORY <<EOF
$LANGUAGE
EOF
        # Reopened at the start, as the configuration and the language used last.
        printf "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj><lastlang><language>%s</language></lastlang></Conf_Settings>\n" \
            "$NAME" >"$APP/Vorlent.xml"
        $RUN "$APP/vo40913-configurator.exe" </dev/null >/dev/null 2>&1 &
        PROGRAM=$!
        shot "Configurator VO40913" "$SHOTS/$CODE-main-window.png"
        # The focus starts at "New Configuration"; the third step opens the parameters, the fourth
        # the update, the fifth the history; a closed dialog gives the focus back to its button.
        xdotool key Tab Tab space
        shot "$PARAMETERS" "$SHOTS/$CODE-parameter-dialog.png"
        xdotool key Escape
        sleep 1
        xdotool key Tab space
        shot "$UPDATE" "$SHOTS/$CODE-update-dialog.png"
        xdotool key Escape
        sleep 1
        xdotool key Tab space
        shot "$HISTORY" "$SHOTS/$CODE-history.png"
        wineserver -k 2>/dev/null || true
        wait $PROGRAM 2>/dev/null || true
        PROGRAM=""
    done
' sh "$RUN" "$APP" "$SHOTS"
echo "Screenshots in $SHOTS: {en,de}-{main-window,parameter-dialog,update-dialog,history}.png"
