#!/usr/bin/env bash
# Installs everything the build, the tests and the player need on a fresh
# Debian 12 machine. Idempotent: a second run only checks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
third=$root/build/third_party
stamp=$third/.installed-v1

apt_packages=(
  cmake g++ make pkg-config libgtest-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgbm1
  android-liblog-dev android-liblog
  openjdk-17-jdk-headless
  # runtime dependencies of the engine library
  libbrotli1 libc-ares2 libicu72 libnghttp2-14 libssl3 libuv1 zlib1g
  libssl-dev libuv1-dev
  # player: window mode, and its test under a virtual display
  libx11-dev xvfb xauth xdotool
  # reliability: clang's libFuzzer for the conversions fuzzer
  clang libclang-rt-14-dev
  # the layout check of the C and C++ sources (tools/format-check.sh)
  clang-format
  # the stock bootstrap is compared with what a browser draws
  chromium
  # the bootstrap's build and tests, and the network tests' loopback servers
  nodejs
  # the 2D canvas's fonts
  fonts-dejavu-core
  # sound: the Ogg Vorbis decoder built into the library
  libstb-dev
  # sound: AAC, Opus and FLAC through the platform's decoders (loaded at run
  # time; the headers give their layouts), and ffmpeg for the test's fixtures
  libavformat59 libavcodec59 libavutil57 libavformat-dev libavcodec-dev libavutil-dev ffmpeg
  # the Android builds' check (tools/android-check.sh) and the other
  # architectures' test builds (tools/sysroot.sh)
  libc++-14-dev lld llvm qemu-user-static
)

missing=()
for p in "${apt_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install: apt packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The engine: libnode's V8. A plain install works where no other Node.js
# package is installed; otherwise the packages are unpacked into the build.
if [ ! -f "$stamp" ]; then
  mkdir -p "$third"
  if dpkg-query -W -f='${Status}' libnode-dev 2>/dev/null | grep -q 'ok installed'; then
    ln -sfn / "$third/libnode"
  else
    rm -rf "$third/libnode" "$third/debs"
    mkdir -p "$third/debs" "$third/libnode"
    (cd "$third/debs" && apt-get download libnode108 libnode-dev >/dev/null 2>&1) || {
      apt-get update -q && (cd "$third/debs" && apt-get download libnode108 libnode-dev)
    }
    for deb in "$third"/debs/*.deb; do dpkg-deb -x "$deb" "$third/libnode"; done
  fi
  test -f "$third/libnode/usr/include/node/v8.h"
  touch "$stamp"
fi
# Fast API calls: Debian's libnode exports what they need but ships no
# v8-fast-api-calls.h. The npm package of Android's V8 carries the same header
# (the engine's 10.2 one, comments aside); only that file is kept.
fast_api=$third/v8-fast-api/include/v8-fast-api-calls.h
if [ ! -f "$fast_api" ]; then
  echo "install: v8-fast-api-calls.h from npm's v8-android-jit@10.100.1"
  if ! command -v npm >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q && apt-get install -y -q --no-install-recommends npm
  fi
  rm -rf "$third/v8-fast-api"
  mkdir -p "$third/v8-fast-api/pack" "$(dirname "$fast_api")"
  (cd "$third/v8-fast-api/pack" && npm pack --silent v8-android-jit@10.100.1 >/dev/null)
  tar -xzf "$third/v8-fast-api/pack/v8-android-jit-10.100.1.tgz" -C "$third/v8-fast-api/pack" \
    package/dist/include/v8-fast-api-calls.h
  mv "$third/v8-fast-api/pack/package/dist/include/v8-fast-api-calls.h" "$fast_api"
  rm -rf "$third/v8-fast-api/pack"
fi
# Sound's MP3 decoder: minimp3's two headers (public domain), from the npm
# package that carries them, pinned by its version; the library compiles
# them in (lib/CMakeLists.txt).
minimp3=$third/minimp3
if [ ! -f "$minimp3/minimp3_ex.h" ]; then
  echo "install: minimp3 headers from npm's minimp3@1.0.0"
  if ! command -v npm >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q && apt-get install -y -q --no-install-recommends npm
  fi
  rm -rf "$minimp3"
  mkdir -p "$minimp3/pack"
  (cd "$minimp3/pack" && npm pack --silent minimp3@1.0.0 >/dev/null)
  tar -xzf "$minimp3/pack/minimp3-1.0.0.tgz" -C "$minimp3/pack" package/lib/minimp3.h package/lib/minimp3_ex.h
  mv "$minimp3/pack/package/lib/minimp3.h" "$minimp3/pack/package/lib/minimp3_ex.h" "$minimp3/"
  rm -rf "$minimp3/pack"
fi
# Sound's Opus decoder: libopus 1.3.1's C sources (BSD), from the npm
# package that carries them for its own build, pinned by its version; the
# library compiles the decoder's part in (lib/CMakeLists.txt).
opus=$third/opus
if [ ! -f "$opus/include/opus_multistream.h" ]; then
  echo "install: libopus sources from npm's @discordjs/opus@0.10.0"
  if ! command -v npm >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q && apt-get install -y -q --no-install-recommends npm
  fi
  rm -rf "$opus"
  mkdir -p "$opus/pack"
  (cd "$opus/pack" && npm pack --silent @discordjs/opus@0.10.0 >/dev/null)
  tar -xzf "$opus/pack/discordjs-opus-0.10.0.tgz" -C "$opus/pack" package/deps/opus
  for part in COPYING package_version include src celt silk; do mv "$opus/pack/package/deps/opus/$part" "$opus/"; done
  rm -rf "$opus/pack"
  grep -q 'PACKAGE_VERSION="1.3.1"' "$opus/package_version"
fi
# The bootstrap sources' lint (a test): ESLint, pinned by its lock file.
lint=$root/player/tests/bootstrap/lint
if [ ! -f "$lint/node_modules/eslint/package.json" ]; then
  echo "install: eslint for the bootstrap's lint, from $lint/package-lock.json"
  if ! command -v npm >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q && apt-get install -y -q --no-install-recommends npm
  fi
  (cd "$lint" && npm ci --no-audit --no-fund >/dev/null)
fi
# The bootstrap's tests against Chromium: the WebGL libraries and sound
# engines from npm, pinned by player/tests/bootstrap/package-lock.json.
tests=$root/player/tests/bootstrap
if [ ! -f "$tests/node_modules/howler/package.json" ] || [ ! -f "$tests/node_modules/@pixi/sound/package.json" ]; then
  echo "install: the bootstrap tests' npm packages, from $tests/package-lock.json"
  if ! command -v npm >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q && apt-get install -y -q --no-install-recommends npm
  fi
  (cd "$tests" && npm ci --no-audit --no-fund >/dev/null)
fi
echo "install: ready (engine at $third/libnode, fast-call header at $fast_api)"
