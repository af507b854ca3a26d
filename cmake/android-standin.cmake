# A toolchain file that stands in for an NDK's where no NDK exists, so that
# the Android build of the library can be compiled and linked on a Debian
# machine (tools/android-check.sh makes what it names). A real build uses
# the NDK's own build/cmake/android.toolchain.cmake instead (CMakePresets.json,
# android/README.md). Like the NDK's it sets ANDROID and takes ANDROID_ABI
# (arm64-v8a or armeabi-v7a); the compiler is Debian's clang for the same
# Android targets, the C++ library libc++'s headers in the NDK's namespace
# (__ndk1, as the engine's exports use), and the system libraries are
# stand-ins with the export lists of their Debian counterparts under
# VORNIX_STANDIN_ROOT/ABI (see tools/android-check.sh).
set(CMAKE_SYSTEM_NAME Linux)  # "Android" would make CMake look for an NDK
set(ANDROID TRUE)
set(ANDROID_ABI arm64-v8a CACHE STRING "arm64-v8a or armeabi-v7a")
set(ANDROID_PLATFORM android-24 CACHE STRING "the lowest API level")
set(ANDROID_STL c++_shared CACHE STRING "the C++ library (the engine needs the shared one)")
set(VORNIX_STANDIN_ROOT "${CMAKE_CURRENT_LIST_DIR}/../build/third_party/android-standin" CACHE PATH
    "the stand-in NDK sysroots, one folder per ABI")
# The compiler checks' projects read this file again: with the same ABI.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ANDROID_ABI VORNIX_STANDIN_ROOT)

if(ANDROID_ABI STREQUAL "arm64-v8a")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(triple aarch64-linux-android24)
  set(abi_flags "")
elseif(ANDROID_ABI STREQUAL "armeabi-v7a")
  set(CMAKE_SYSTEM_PROCESSOR armv7-a)
  set(triple armv7a-linux-androideabi24)
  # What the NDK's toolchain file sets for this ABI.
  set(abi_flags "-march=armv7-a -mthumb -mfloat-abi=softfp -mfpu=vfpv3-d16")
else()
  message(FATAL_ERROR "the stand-in toolchain builds arm64-v8a and armeabi-v7a, not '${ANDROID_ABI}'")
endif()

set(CMAKE_SYSROOT "${VORNIX_STANDIN_ROOT}/${ANDROID_ABI}")
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_C_FLAGS_INIT "${abi_flags}")
set(CMAKE_CXX_FLAGS_INIT
    "${abi_flags} -nostdinc++ -isystem /usr/lib/llvm-14/include/c++/v1 -D_LIBCPP_ABI_NAMESPACE=__ndk1")
# No start files: a shared library has none of its own here; the stand-in
# libraries and the compiler-runtime archive in their place.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld -nostdlib -Wno-unused-command-line-argument")
set(CMAKE_CXX_STANDARD_LIBRARIES "-lc++_shared -lm -ldl -lc ${CMAKE_SYSROOT}/usr/lib/libcompiler_rt.a")

# No executable can be linked here: compiler checks build a static library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
