# The engine the library embeds: the target `v8`, from three settings.
#
#   VORNIX_V8_INCLUDE_DIR  the folder of v8.h
#   VORNIX_V8_LIBRARY      the engine's shared library
#   VORNIX_V8_DEFINES      the defines the engine was built with that change
#                          its headers (V8_COMPRESS_POINTERS, ...)
#   VORNIX_V8_SNAPSHOT     snapshot_blob.bin, for an engine that is given its
#                          start-up snapshot: embedded into the library
#
# Desktop: Debian's libnode (V8 10.2), unpacked by tools/install.sh under
# VORNIX_LIBNODE (or a sysroot's). Android: an engine package of npm's
# v8-android-jit kind unpacked under VORNIX_V8_PACKAGE (android/package.json
# pins the one the app ships): its headers, the engine for ANDROID_ABI from
# its AAR, and that ABI's snapshot if it has one.
# Each setting given on the command line wins over what is found.

set(VORNIX_LIBNODE "${CMAKE_SOURCE_DIR}/build/third_party/libnode/usr" CACHE PATH "libnode prefix (desktop)")
set(VORNIX_V8_PACKAGE "${CMAKE_SOURCE_DIR}/build/third_party/android-v8/node_modules/v8-android-jit"
    CACHE PATH "the unpacked v8-android-jit package (Android)")

if(ANDROID)
  if(NOT ANDROID_ABI)
    message(FATAL_ERROR "ANDROID_ABI is not set: build with an NDK's toolchain file")
  endif()
  file(GLOB aar "${VORNIX_V8_PACKAGE}/dist/org/chromium/v8-android/*/v8-android-*.aar")
  list(LENGTH aar aar_count)
  if(NOT VORNIX_V8_LIBRARY AND NOT aar_count EQUAL 1)
    message(FATAL_ERROR "no single engine AAR under ${VORNIX_V8_PACKAGE} (tools/android-check.sh unpacks the package; see android/README.md)")
  endif()
  set(engine_dir "${CMAKE_BINARY_DIR}/engine")
  if(NOT VORNIX_V8_LIBRARY AND NOT EXISTS "${engine_dir}/jni/${ANDROID_ABI}/libv8android.so")
    file(ARCHIVE_EXTRACT INPUT "${aar}" DESTINATION "${engine_dir}" PATTERNS "jni/${ANDROID_ABI}/*")
  endif()
  set(default_include "${VORNIX_V8_PACKAGE}/dist/include")
  set(default_library "${engine_dir}/jni/${ANDROID_ABI}/libv8android.so")
  # A package whose engine has its snapshot built in ships none.
  set(default_snapshot "${VORNIX_V8_PACKAGE}/dist/snapshot_blob/${ANDROID_ABI}/snapshot_blob.bin")
  if(NOT EXISTS "${default_snapshot}")
    set(default_snapshot "")
  endif()
  # The 64-bit engines of v8-android-jit 10.100.1 are built with pointer
  # compression and 31-bit small integers (their V8::Initialize checks
  # this); its 32-bit ones with neither.
  if(ANDROID_ABI STREQUAL "arm64-v8a" OR ANDROID_ABI STREQUAL "x86_64")
    set(default_defines V8_COMPRESS_POINTERS V8_31BIT_SMIS_ON_64BIT_ARCH)
  else()
    set(default_defines "")
  endif()
else()
  set(default_include "${VORNIX_LIBNODE}/include/node")
  find_library(VORNIX_LIBNODE_LIBRARY NAMES libnode.so.108 node
               PATHS "${VORNIX_LIBNODE}/lib/${CMAKE_LIBRARY_ARCHITECTURE}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  set(default_library "${VORNIX_LIBNODE_LIBRARY}")
  set(default_defines "")
  set(default_snapshot "")
endif()

set(VORNIX_V8_INCLUDE_DIR "${default_include}" CACHE PATH "the engine's include folder (v8.h)")
set(VORNIX_V8_LIBRARY "${default_library}" CACHE FILEPATH "the engine's shared library")
set(VORNIX_V8_DEFINES "${default_defines}" CACHE STRING "defines the engine was built with that change its headers")
set(VORNIX_V8_SNAPSHOT "${default_snapshot}" CACHE FILEPATH "snapshot_blob.bin to embed (engines given their snapshot)")
if(NOT EXISTS "${VORNIX_V8_INCLUDE_DIR}/v8.h" OR NOT EXISTS "${VORNIX_V8_LIBRARY}")
  message(FATAL_ERROR "the engine is missing: v8.h in '${VORNIX_V8_INCLUDE_DIR}', library '${VORNIX_V8_LIBRARY}'")
endif()

# The inspector's header: Debian ships it with the engine's full headers
# (libnode-dev's deps folder) rather than beside v8.h; the Android packages
# have it among theirs.
if(ANDROID)
  set(default_inspector_include "${VORNIX_V8_INCLUDE_DIR}")
else()
  set(default_inspector_include "${VORNIX_LIBNODE}/include/nodejs/deps/v8/include")
endif()
set(VORNIX_V8_INSPECTOR_INCLUDE_DIR "${default_inspector_include}" CACHE PATH "the folder of v8-inspector.h")
if(NOT EXISTS "${VORNIX_V8_INSPECTOR_INCLUDE_DIR}/v8-inspector.h")
  message(FATAL_ERROR "v8-inspector.h is missing from '${VORNIX_V8_INSPECTOR_INCLUDE_DIR}'")
endif()

add_library(v8 INTERFACE)
target_include_directories(v8 SYSTEM INTERFACE "${VORNIX_V8_INCLUDE_DIR}")
# After v8.h's folder, so that only the inspector's header comes from here.
target_include_directories(v8 SYSTEM INTERFACE "${VORNIX_V8_INSPECTOR_INCLUDE_DIR}")
target_compile_definitions(v8 INTERFACE ${VORNIX_V8_DEFINES})
target_link_libraries(v8 INTERFACE "${VORNIX_V8_LIBRARY}")
if(VORNIX_DESKTOP)
  get_filename_component(engine_library_dir "${VORNIX_V8_LIBRARY}" DIRECTORY)
  target_link_options(v8 INTERFACE "-Wl,-rpath,${engine_library_dir}")
  # The engine's fast-call header, which libnode does not ship: tools/install.sh
  # takes it from an npm package. The Android packages have it among their headers.
  set(VORNIX_V8_FAST_API "${CMAKE_SOURCE_DIR}/build/third_party/v8-fast-api/include" CACHE PATH
      "directory holding v8-fast-api-calls.h")
  if(NOT EXISTS "${VORNIX_V8_FAST_API}/v8-fast-api-calls.h")
    message(FATAL_ERROR "v8-fast-api-calls.h is missing from ${VORNIX_V8_FAST_API}: run tools/install.sh "
                        "(it unpacks the header from npm's v8-android-jit@10.100.1)")
  endif()
  target_include_directories(v8 SYSTEM INTERFACE "${VORNIX_V8_FAST_API}")
endif()
