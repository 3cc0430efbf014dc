#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Quib need.
# Does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config make
  zlib1g-dev
  qt6-base-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libsdl2-dev libpulse-dev libmpg123-dev libflac-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg
  clang-14 libclang-rt-14-dev
  xvfb xauth
  pulseaudio pulseaudio-utils
  fonts-dejavu-core
  libtag1-dev
  libcdio-dev libcdio-paranoia-dev
  libzip-dev
  qt6-wayland weston xwayland
  qt6-translations-l10n
  desktop-file-utils appstream
  dbus dbus-x11
  xdotool openbox x11-utils x11-apps sox libxcb1-dev libfontconfig-dev
)

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "deps.sh: this system has no apt; install these packages by hand:" >&2
  printf '  %s\n' "${packages[@]}" >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null 2>&1 || { echo "deps.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${missing[@]}"
