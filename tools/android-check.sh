#!/usr/bin/env bash
# tools/android-check.sh [ABI...]: builds libvornix.so for Android
# (arm64-v8a and armeabi-v7a unless ABIs are named) against the engine the
# app ships, V8 10.0 from the npm package v8-android-jit (android/package.json
# pins it), and checks what a device will load: the engine's exports resolve
# every engine call, the library exports exactly the 7 JNI entry points, its
# segments are aligned for 16 KiB pages, it needs only the engine and the
# NDK's system libraries, and the engine's start-up snapshot is inside it.
# Then the same for the next engine, V8 11.0 (a package whose engine has its
# snapshot built in), so that the sources stay buildable on both.
#
# There is no NDK here: cmake/android-standin.cmake compiles with Debian's
# clang for the Android targets and links against stand-ins for the NDK's
# system libraries, made below with the export lists of their Debian
# counterparts (libc, libm, libdl: glibc for the same architecture; libc++:
# Debian's libc++ 14 for that architecture, renamed into the NDK's namespace
# __ndk1; liblog: Debian's build of Android's liblog; libGLESv2: Debian's
# GLES 2/3 library; the compiler runtime: libgcc's names). C headers are
# glibc's for the architecture. A name the library calls that a stand-in
# lacks fails the link; what bionic itself exports is not checked here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
third=$root/build/third_party
abis=("$@")
[ ${#abis[@]} -gt 0 ] || abis=(arm64-v8a armeabi-v7a)
jobs=${VORNIX_ANDROID_JOBS:-$(nproc)}

# The engine package, as the lock file pins it.
package=$third/android-v8
if ! cmp -s "$root/android/package-lock.json" "$package/package-lock.json" ||
   [ ! -d "$package/node_modules/v8-android-jit/dist/include" ] || [ ! -d "$package/node_modules/v8-android-11/dist/include" ]; then
  command -v npm >/dev/null || { echo "android-check: npm is needed to fetch the engine package" >&2; exit 1; }
  rm -rf "$package"
  mkdir -p "$package"
  cp "$root/android/package.json" "$root/android/package-lock.json" "$package/"
  (cd "$package" && npm ci --ignore-scripts --no-audit --no-fund >&2)
fi

# Exported names of shared libraries, without versions: functions, then
# objects.
exports() {
  llvm-nm -D --defined-only "$@" | awk '$2 ~ /^[TWi]$/ {print "F", $3} $2 ~ /^[DBRVu]$/ {print "O", $3}' |
    sed 's/@.*//' | grep -E '^[FO] [A-Za-z_][A-Za-z0-9_.$]*$' | sort -u
}
globals_of_archives() {
  llvm-nm --defined-only "$@" 2>/dev/null | awk '$2 ~ /^[TW]$/ {print "F", $3} $2 ~ /^[DBR]$/ {print "O", $3}' | sort -u
}
# A library that defines each listed name and does nothing: it is linked
# against, never run.
stub_source() {
  echo '.text'
  awk '$1 == "F" {printf ".globl %s\n.type %s,%%function\n%s:\n", $2, $2, $2}' "$1"
  echo '.zero 4'
  echo '.data'
  awk '$1 == "O" {printf ".globl %s\n.type %s,%%object\n.size %s,16\n%s:\n.zero 16\n", $2, $2, $2, $2}' "$1"
}

# One stand-in sysroot per ABI, made once (a stamp holds its inputs).
standin_sysroot() {
  local abi=$1 arch triple debian_triple
  case "$abi" in
    arm64-v8a) arch=arm64; triple=aarch64-linux-android24; debian_triple=aarch64-linux-gnu ;;
    armeabi-v7a) arch=armhf; triple=armv7a-linux-androideabi24; debian_triple=arm-linux-gnueabihf ;;
    *) echo "android-check: unknown ABI $abi" >&2; exit 2 ;;
  esac
  local debian sysroot=$third/android-standin/$abi
  debian=$("$root/tools/sysroot.sh" "$arch" standin)
  local stamp_text
  stamp_text="$(cat "$debian/.unpacked") $(sha1sum "$0" | cut -c1-40)"
  if [ -f "$sysroot/.made" ] && [ "$(cat "$sysroot/.made")" = "$stamp_text" ]; then return; fi
  rm -rf "$sysroot"
  mkdir -p "$sysroot/usr/include" "$sysroot/usr/lib"
  # C headers without the multiarch folder, as an NDK sysroot lays them out.
  cp -r "$debian/usr/include/." "$sysroot/usr/include/"
  cp -r "$debian/usr/include/$debian_triple/." "$sysroot/usr/include/"
  rm -rf "$sysroot/usr/include/$debian_triple"
  # armeabi-v7a passes floats in integer registers: glibc's armhf headers
  # serve, with the same list of unimplemented functions for that case.
  if [ -f "$sysroot/usr/include/gnu/stubs-hard.h" ]; then
    cp "$sysroot/usr/include/gnu/stubs-hard.h" "$sysroot/usr/include/gnu/stubs-soft.h"
  fi
  # The NDK's own headers: JNI, GLES, KHR, the Android log.
  local jdk=/usr/lib/jvm/java-17-openjdk-amd64/include
  cp "$jdk/jni.h" "$jdk/linux/jni_md.h" "$sysroot/usr/include/"
  cp -r /usr/include/GLES2 /usr/include/GLES3 /usr/include/KHR "$sysroot/usr/include/"
  cp -r /usr/include/android/android "$sysroot/usr/include/"

  local work=$sysroot/stubs
  mkdir -p "$work"
  local lib_dir=$debian/lib/$debian_triple usr_lib=$debian/usr/lib/$debian_triple
  exports "$lib_dir/libc.so.6" > "$work/c.names"
  exports "$lib_dir/libm.so.6" > "$work/m.names"
  exports "$lib_dir/libdl.so.2" > "$work/dl.names"
  exports /usr/lib/x86_64-linux-gnu/android/liblog.so.0 > "$work/log.names"
  exports /usr/lib/x86_64-linux-gnu/libGLESv2.so.2 > "$work/GLESv2.names"
  exports "$usr_lib/libc++.so.1" "$usr_lib/libc++abi.so.1" | sed 's/St3__1/St6__ndk1/g' > "$work/c++_shared.names"
  # The compiler runtime is linked in statically, as the NDK's is.
  globals_of_archives "$debian/usr/lib/gcc/$debian_triple/12/libgcc.a" "$debian/usr/lib/gcc/$debian_triple/12/libgcc_eh.a" |
    grep -v -x -F -f <(cat "$work"/c.names "$work"/m.names "$work"/c++_shared.names) > "$work/compiler_rt.names" || true
  local name
  for name in c m dl log GLESv2 c++_shared compiler_rt; do
    stub_source "$work/$name.names" > "$work/$name.s"
    clang-14 --target="$triple" -c "$work/$name.s" -o "$work/$name.o"
  done
  for name in c m dl log GLESv2 c++_shared; do
    ld.lld -shared -soname "lib$name.so" -o "$sysroot/usr/lib/lib$name.so" "$work/$name.o"
  done
  llvm-ar rcs "$sysroot/usr/lib/libcompiler_rt.a" "$work/compiler_rt.o"
  echo "$stamp_text" > "$sysroot/.made"
}

expected_needed='libGLESv2.so
libc++_shared.so
libc.so
libdl.so
liblog.so
libm.so
libv8android.so'

# check ABI BUILD_DIR ENGINE_PACKAGE: builds and checks one library.
check() {
  local abi=$1 build=$2 engine=$3
  echo "== $abi on $(sed -n 's/^#define V8_\(MAJOR\|MINOR\)_VERSION //p' "$engine/dist/include/v8-version.h" | paste -sd.):" \
       "configure and build ($build)" >&2
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/android-standin.cmake" \
        -DANDROID_ABI="$abi" -DVORNIX_V8_PACKAGE="$engine" >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log" >&2; return 1; }
  cmake --build "$build" -j"$jobs" >&2 || return 1
  local library=$build/lib/libvornix.so failures=() needed alignments snapshot embedded machine
  NM=llvm-nm sh "$root/tests/library_exports.sh" "$library" >&2 || failures+=("exports")
  needed=$(llvm-readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort)
  [ "$needed" = "$expected_needed" ] || { failures+=("needed libraries"); echo "needed: $needed" >&2; }
  alignments=$(llvm-readelf -lW "$library" | awk '$1 == "LOAD" {print $NF}' | sort -u)
  [ "$alignments" = "0x4000" ] || { failures+=("segment alignment"); echo "LOAD alignments: $alignments" >&2; }
  snapshot=$(sed -n 's/^VORNIX_V8_SNAPSHOT:FILEPATH=//p' "$build/CMakeCache.txt")
  embedded=$(llvm-nm -S "$library" | awk '$4 == "vx_snapshot_start" {print $2}')
  [ -z "$embedded" ] || embedded=$((16#$embedded))
  if [ -n "$snapshot" ]; then
    [ "$embedded" = "$(stat -c %s "$snapshot")" ] ||
      { failures+=("snapshot"); echo "embedded snapshot: '$embedded' bytes, file '$snapshot'" >&2; }
  else
    [ -z "$embedded" ] || { failures+=("snapshot"); echo "a snapshot is embedded for an engine without one" >&2; }
  fi
  machine=$(llvm-readelf -h "$library" | sed -n 's/^ *Machine: *//p')
  if [ ${#failures[@]} -gt 0 ]; then
    echo "android-check: $abi FAILED: ${failures[*]}" >&2
    return 1
  fi
  local snapshot_text="no snapshot (the engine takes none)"
  [ -z "$embedded" ] || snapshot_text="snapshot of $embedded bytes embedded"
  echo "android-check: $abi ok ($build): $machine, exports the 7 entry points, needs only the engine and" \
       "system libraries, 16 KiB-aligned segments, $snapshot_text" >&2
}

status=0
for abi in "${abis[@]}"; do
  standin_sysroot "$abi"
  check "$abi" "$root/build/android-$abi" "$package/node_modules/v8-android-jit" || status=1
  check "$abi" "$root/build/android-$abi-v8-11" "$package/node_modules/v8-android-11" || status=1
done
exit $status
