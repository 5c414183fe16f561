# Makes a fresh Wine prefix for the Windows build's tests, once per test run:
#   bash tests/wine/prepare_prefix.sh <prefix folder>
# Wine sets up a new prefix in 20 to 60 s; every test then starts in it at once.
set -eu
prefix=${1:?usage: $0 <prefix folder>}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winepulse.drv="
wineserver -k 2>/dev/null || true
rm -rf "$prefix"
mkdir -p "$prefix"
env -u DISPLAY wineboot -i
wineserver -w
[ -f "$prefix/system.reg" ] || { echo "no Wine prefix in $prefix" >&2; exit 1; }
