#!/usr/bin/env bash
# tools/sysroot.sh ARCH [KIND]: Debian's packages for another architecture
# (i386, arm64, armhf), unpacked into build/third_party/KIND-ARCH. KIND
# "sysroot" (the default): the library, its tests and their real stack
# (engine, JVM, Mesa, log), for the 32-bit and arm64 test builds. KIND
# "standin": the C library's headers and the libraries whose exports the
# Android check's stand-in NDK libraries copy where the names depend on the
# architecture (tools/android-check.sh).
# Nothing is installed on the machine itself: apt resolves the packages
# against an empty package list and downloads them into a cache of the
# sysroot's own, and dpkg-deb unpacks them. Idempotent: a second run with
# the same package list only checks. Prints the sysroot's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:?usage: tools/sysroot.sh i386|arm64|armhf [sysroot|standin]}
kind=${2:-sysroot}

case "$kind:$arch" in
  sysroot:i386|sysroot:arm64)
    packages=(libc6-dev libstdc++-12-dev libgtest-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
              libgbm1 android-liblog-dev android-liblog openjdk-17-jdk-headless libnode108 libnode-dev) ;;
  standin:arm64|standin:armhf)
    packages=(libc6-dev libgcc-12-dev libc++1-14 libc++abi1-14) ;;
  *) echo "sysroot: no $kind for $arch" >&2; exit 2 ;;
esac

sysroot=$root/build/third_party/$kind-$arch
stamp=$sysroot/.unpacked
want="${packages[*]}"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  echo "$sysroot"
  exit 0
fi

# apt must know the architecture's package lists.
if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
  dpkg --add-architecture "$arch"
  apt-get update -q >&2
fi

work=$root/build/third_party/apt-$kind-$arch
rm -rf "$sysroot" "$work"
mkdir -p "$work/archives/partial" "$sysroot"
: > "$work/status"
apt_options=(-q -y -o "Dir::State::status=$work/status" -o "Dir::Cache::archives=$work/archives"
             -o APT::Install-Recommends=false -o Debug::NoLocking=1)
names=()
for p in "${packages[@]}"; do names+=("$p:$arch"); done
if ! apt-get "${apt_options[@]}" --download-only install "${names[@]}" >"$work/apt.log" 2>&1; then
  apt-get update -q >&2
  apt-get "${apt_options[@]}" --download-only install "${names[@]}" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log" >&2
    exit 1
  }
fi
for deb in "$work"/archives/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done
rm -rf "$work"

# Absolute symbolic links point into the machine: point them into the sysroot.
find "$sysroot" -type l -lname '/*' | while read -r link; do
  target=$(readlink "$link")
  ln -sfn "$sysroot$target" "$link"
done
echo "$want" > "$stamp"
echo "$sysroot"
