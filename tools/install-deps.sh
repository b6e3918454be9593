#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail
packages=(cmake g++ make qt6-base-dev qt6-serialport-dev libgl-dev libbenchmark-dev
          fonts-liberation fonts-dejavu-core xvfb xauth openbox libxcb1-dev poppler-utils
          cups cups-filters locales)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
# Without root or sudo nothing can be installed here: say what an administrator runs.
cannot_install() {
  echo "Missing packages; as root run: apt-get install ${missing[*]}" >&2
  exit 1
}
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  command -v sudo >/dev/null || cannot_install
  echo "Installing: ${missing[*]}"
  sudo apt-get update -qq || cannot_install
  sudo apt-get install -y -qq "${missing[@]}" || cannot_install
fi
