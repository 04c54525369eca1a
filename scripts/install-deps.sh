#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, and only those that
# are missing. The benchmark peers and the test documents are installed too: every target builds
# and every test has its data after one run. Works as root or through sudo, without a terminal.
# Usage: install-deps.sh   (--bench is still accepted; it adds nothing)
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcurl4-openssl-dev libssl-dev openssl libsqlite3-dev libpng-dev libarchive-dev libcrypt-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  nlohmann-json3-dev
  # Unicode case mapping of analytics event keys.
  libicu-dev
  libcpp-httplib-dev libmcrypt-dev
  xvfb xauth
  # The executable's test that no program it starts inherits a secret traces what it starts.
  strace
  # The desktop window watches its X11 window; the tests take a window away with xdotool.
  libx11-dev xdotool
  # CI checks that the sources keep the repository's format.
  clang-format clang-tidy python3
  # The JSON benchmark compares against this parser.
  rapidjson-dev
  # The three real-world JSON documents of the JSON round-trip test (and the JSON benchmark).
  golang-github-valyala-fastjson-dev
  # The publish/subscribe emulator the event client's tests publish to.
  google-cloud-cli-pubsub-emulator
)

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
# sudo drops the environment, so the front end is set inside it.
apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
"${apt[@]}" update -qq </dev/null
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" </dev/null
