# A toolchain file for the library and its tests on another architecture:
# VORNIX_SYSROOT_ARCH i386 (32-bit, run natively) or arm64 (run under
# qemu-user), against Debian's packages for it unpacked by tools/sysroot.sh
# (engine, JVM, Mesa, Android log, GoogleTest). Tests run through
# tools/sysroot-run.sh, which points the loader, Mesa and qemu at the
# sysroot. tools/test-arch.sh builds and runs with it.
set(VORNIX_SYSROOT_ARCH i386 CACHE STRING "i386 or arm64")
set(vornix_root "${CMAKE_CURRENT_LIST_DIR}/..")
get_filename_component(vornix_root "${vornix_root}" ABSOLUTE)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORNIX_SYSROOT_ARCH)

if(VORNIX_SYSROOT_ARCH STREQUAL "i386")
  set(CMAKE_SYSTEM_PROCESSOR i686)
  set(triple i686-linux-gnu)
  set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
  set(loader /lib/ld-linux.so.2)
elseif(VORNIX_SYSROOT_ARCH STREQUAL "arm64")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(triple aarch64-linux-gnu)
  set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
  set(loader /lib/ld-linux-aarch64.so.1)
else()
  message(FATAL_ERROR "VORNIX_SYSROOT_ARCH is i386 or arm64, not '${VORNIX_SYSROOT_ARCH}'")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSROOT "${vornix_root}/build/third_party/sysroot-${VORNIX_SYSROOT_ARCH}")
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
# lld checks the names libraries leave to others; the JVM leaves one to itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wl,--allow-shlib-undefined")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld")
if(VORNIX_SYSROOT_ARCH STREQUAL "i386")
  # The machine runs 32-bit x86 programs itself; their loader is the sysroot's.
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--dynamic-linker=${CMAKE_SYSROOT}${loader}")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR "${vornix_root}/tools/sysroot-run.sh;${VORNIX_SYSROOT_ARCH}")

# The sysroot's engine and JDK (headers, libjvm); the machine's own Java
# compiler and launcher.
set(VORNIX_LIBNODE "${CMAKE_SYSROOT}/usr" CACHE PATH "libnode prefix")
file(GLOB jdk "${CMAKE_SYSROOT}/usr/lib/jvm/java-17-openjdk-*")
set(JAVA_HOME "${jdk}" CACHE PATH "the sysroot's JDK")
set(JAVA_JVM_LIBRARY "${jdk}/lib/server/libjvm.so" CACHE FILEPATH "the sysroot's server VM")
set(host_jdk /usr/lib/jvm/java-17-openjdk-amd64/bin)
set(Java_JAVA_EXECUTABLE "${host_jdk}/java" CACHE FILEPATH "")
set(Java_JAVAC_EXECUTABLE "${host_jdk}/javac" CACHE FILEPATH "")
set(Java_JAR_EXECUTABLE "${host_jdk}/jar" CACHE FILEPATH "")
set(Java_JAVADOC_EXECUTABLE "${host_jdk}/javadoc" CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
