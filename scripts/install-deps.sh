#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are missing.
# Usage: install-deps.sh [--bench]   (--bench adds what the benchmarks compare against)
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcurl4-openssl-dev libssl-dev openssl libsqlite3-dev libpng-dev libcrypt-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  nlohmann-json3-dev
  libcpp-httplib-dev libmcrypt-dev
  xvfb xauth
)
if [[ "${1:-}" == "--bench" || "${CI:-}" == "true" ]]; then
  packages+=(rapidjson-dev golang-github-valyala-fastjson-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
