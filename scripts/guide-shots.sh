#!/bin/sh
# The pictures of the technician's guide (docs/user-guide.md), taken from the running configurator
# on a virtual display, so that they show the windows as they are: the main window, the parameter
# dialog, the update dialog after an update, the history window and the first page of the report,
# in English, with a configuration "Plant 1" updated once through a stand-in updater.
#
#   scripts/guide-shots.sh [BUILD_DIR [OUT_DIR]]    (defaults: build, docs/images)
#
# Needs xvfb-run, xdotool, ImageMagick's import and pdftoppm (Debian packages xvfb, xdotool,
# imagemagick, poppler-utils). Nothing outside a temporary folder and OUT_DIR is written.
set -eu
REPO=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$REPO/build}" && pwd)
OUT=${2:-$REPO/docs/images}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
for TOOL in xvfb-run xdotool import pdftoppm; do
    command -v "$TOOL" >/dev/null || { echo "guide-shots: $TOOL is missing" >&2; exit 1; }
done
APP=$(mktemp -d)
trap 'rm -rf "$APP"' EXIT
cp "$BUILD/bin/vo40913-configurator" "$BUILD/bin/vo40913-cli" "$BUILD/bin/vo40913-report" "$APP/"
cp -r "$REPO/data/LANGUAGE" "$APP/"
mkdir "$APP/MASTER"
echo "stand-in serial firmware" >"$APP/MASTER/sim40913.sim"
echo "stand-in Ethernet firmware" >"$APP/MASTER/Sim40913K.sim"
# A stand-in for the maker's serial updater: says what it does and succeeds.
cat >"$APP/Ser_40913_Update" <<'UPDATER'
#!/bin/sh
echo "Writing the firmware and the configuration to $1 ..."
sleep 1
echo "Done."
UPDATER
chmod +x "$APP/Ser_40913_Update"

CLI="$APP/vo40913-cli"
PORT=/dev/ttyS0
[ -e "$PORT" ] || { echo "guide-shots: the stand-in update needs a serial port $PORT" >&2; exit 1; }
"$CLI" new "Plant 1" >/dev/null
"$CLI" set "Plant 1" Device_Type_Type=0 MODE_DEV=1 BAUD_RTU=3 PAR_RTU=2 TO_RTU=500 >/dev/null
"$CLI" set-info "Plant 1" customer="Acme Water Ltd." site="North pumping station" plant_tag="PS-N 04" \
    serial_number="DU40913-000417" technician="J. Rossi" notes="Replaces the converter of pump 3." >/dev/null
"$CLI" update "Plant 1" --port "$PORT" >/dev/null
"$CLI" report "Plant 1" -o "$APP/report.pdf" >/dev/null 2>&1
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$APP/report.pdf" "$OUT/report"
printf '<Conf_Settings><lastproj><projectname>Plant 1</projectname></lastproj><lastlang><language>English</language></lastlang></Conf_Settings>\n' >"$APP/Vorlent.xml"

xvfb-run -a -s "-screen 0 1280x900x24" sh -c '
    set -eu
    APP=$1 OUT=$2
    "$APP/vo40913-configurator" </dev/null >/dev/null 2>&1 &
    PROGRAM=$!
    trap "kill $PROGRAM 2>/dev/null || true" EXIT
    # A window by its title, once it is shown and has painted.
    shown() {
        ID=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1)
        [ -n "$ID" ] || { echo "guide-shots: no window \"$1\"" >&2; exit 1; }
        sleep 1
        echo "$ID"
    }
    shot() { import -window "$1" "$OUT/$2.png"; }
    MAIN=$(shown "Configurator VO40913")
    xdotool windowfocus --sync "$MAIN"
    shot "$MAIN" main-window
    xdotool key Tab Tab space
    shot "$(shown "Set Communication")" parameter-dialog
    # Without a window manager the main window takes the keys again only when given the focus.
    back() {
        xdotool key Escape
        sleep 1
        xdotool windowfocus --sync "$MAIN"
    }
    back
    xdotool key Tab space
    shot "$(shown "Update Device by")" update-dialog
    back
    xdotool key Tab space
    shot "$(shown "Update History")" history-window
' sh "$APP" "$OUT"
echo "guide-shots: pictures in $OUT"
