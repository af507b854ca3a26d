#!/usr/bin/env bash
# tools/test-arch.sh ARCH [CTEST_ARGS]: builds the library and its tests for
# another architecture and runs them there, on the real stack of that
# architecture (Debian's engine, JVM, Mesa and Android log, unpacked by
# tools/sysroot.sh): i386, 32-bit (run natively), or arm64 (under
# qemu-user). The build is build/ARCH; the player and the benchmarks are
# left out. The test command runs the i386 suite; the arm64 suite is slow
# under emulation and runs on demand.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:?usage: tools/test-arch.sh i386|arm64 [CTEST_ARGS]}
shift
"$root/tools/sysroot.sh" "$arch" >/dev/null
build=$root/build/$arch
jobs=$(nproc)

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$root/cmake/debian-sysroot.cmake" \
        -DVORNIX_SYSROOT_ARCH="$arch" -DVORNIX_DESKTOP_APPS=OFF >&2
fi
cmake --build "$build" -j"$jobs" >&2

# Engine behaviour that differs on the architecture, not the library's,
# leaves tests out on 32-bit x86: the engine makes no fast call for a
# function with a float or a 64-bit integer parameter (blendColor,
# bufferSubData, vertexAttribPointer, drawElements, bindBufferRange), so the
# fast-call tests that require the optimised call to take the fast path see
# the regular one, which gives the same results.
exclude='_NOT_BUILT$'
case "$arch" in
  i386)
    exclude="$exclude|FastCallTest.(PassThroughsConvertNumbersAsTheRegularPathDoes|CheckedRowsKeepTheirRulesOnTheFastPath"
    exclude="$exclude|TypedArraysGiveTheSameBytesOnBothPaths|WideOffsetsAreBoundedAlikeOnBothPaths)" ;;
esac
cd "$build"
ctest --output-on-failure -j"$jobs" -E "$exclude" "$@"
