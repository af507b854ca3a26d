#!/usr/bin/env bash
# tools/sysroot-run.sh ARCH PROGRAM [ARGS]: runs a program built against
# build/third_party/sysroot-ARCH (cmake/debian-sysroot.cmake) with the
# sysroot's libraries, Mesa driver and JVM. i386 programs run natively (the
# loader named in them is the sysroot's); arm64 programs run under qemu-user,
# registered with the kernel so that a program that starts itself again (a
# GoogleTest death test) runs the same way.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:?usage: tools/sysroot-run.sh i386|arm64 PROGRAM [ARGS]}
shift
sysroot=$root/build/third_party/sysroot-$arch
case "$arch" in
  i386) triple=i386-linux-gnu ;;
  arm64) triple=aarch64-linux-gnu ;;
  *) echo "sysroot-run: unknown architecture $arch" >&2; exit 2 ;;
esac
jvm=$(echo "$sysroot"/usr/lib/jvm/java-17-openjdk-*)

paths=("$sysroot/lib/$triple" "$sysroot/usr/lib/$triple" "$sysroot/usr/lib/$triple/android" "$jvm/lib"
       "$jvm/lib/server")
export LD_LIBRARY_PATH
LD_LIBRARY_PATH=$(IFS=:; echo "${paths[*]}")
export LIBGL_DRIVERS_PATH=$sysroot/usr/lib/$triple/dri
export __EGL_VENDOR_LIBRARY_FILENAMES=$sysroot/usr/share/glvnd/egl_vendor.d/50_mesa.json

if [ "$arch" = arm64 ]; then
  export QEMU_LD_PREFIX=$sysroot
  binfmt=/proc/sys/fs/binfmt_misc
  if [ ! -e "$binfmt/qemu-aarch64" ]; then
    [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
    # The ELF header of an aarch64 program; F: the interpreter is opened now.
    magic='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
    mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":qemu-aarch64:M::$magic:$mask:/usr/bin/qemu-aarch64-static:F" > "$binfmt/register" 2>/dev/null ||
      [ -e "$binfmt/qemu-aarch64" ]
  fi
fi
exec "$@"
