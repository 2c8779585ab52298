#!/usr/bin/env bash
# Installs the Debian packages the build needs. Packages already present are skipped;
# sudo is used only when not running as root.
set -euo pipefail
packages=(cmake g++ make pkg-config libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libgtest-dev libgmock-dev
  libbenchmark-dev fonts-dejavu-core fonts-droid-fallback sqlite3 librecast-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
