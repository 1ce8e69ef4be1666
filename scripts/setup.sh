#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12; does nothing that is already done.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libglib2.0-dev
  nlohmann-json3-dev libbrotli-dev
  libcmark-gfm-dev libcmark-gfm-extensions-dev cmark-gfm libyaml-cpp-dev
  libqpdf-dev libpoppler-cpp-dev qpdf
  googletest libgtest-dev libgmock-dev
  clang libclang-rt-14-dev
  nodejs npm
  webkit2gtk-driver xvfb xauth xdotool dbus-daemon dbus-bin dbus-x11
  poppler-utils procps desktop-file-utils
  appstream dpkg-dev file shared-mime-info libglib2.0-bin groff-base
  librsvg2-bin x11-apps imagemagick
  fonts-noto-color-emoji
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
# A machine that already has a newer Node.js outside Debian's packages keeps it.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Page libraries and the bundler, pinned by package-lock.json.
stamp=node_modules/.ov-lock-stamp
if [[ ! -f $stamp ]] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json "$stamp"
fi
