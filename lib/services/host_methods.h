// The host methods as a table: one row per static method of the host
// utility class (services/host_methods.def), with the JNI signature derived
// from the row's C++ type.
#pragma once

#include <jni.h>

#include <array>
#include <cstddef>

namespace vx {

// The JNI type codes of the C++ types that host methods take and give.
template <typename T>
struct JniCode;
template <>
struct JniCode<void> {
  static constexpr char text[] = "V";
};
template <>
struct JniCode<jint> {
  static constexpr char text[] = "I";
};
template <>
struct JniCode<jboolean> {
  static constexpr char text[] = "Z";
};
template <>
struct JniCode<jstring> {
  static constexpr char text[] = "Ljava/lang/String;";
};
template <>
struct JniCode<jbyteArray> {
  static constexpr char text[] = "[B";
};
template <>
struct JniCode<jintArray> {
  static constexpr char text[] = "[I";
};

// The JNI signature of a function type: "(" parameter codes ")" result code.
template <typename F>
struct JniSignature;
template <typename R, typename... P>
struct JniSignature<R(P...)> {
  static constexpr size_t kLength = 2 + (0 + ... + (sizeof(JniCode<P>::text) - 1)) + sizeof(JniCode<R>::text) - 1;
  static constexpr std::array<char, kLength + 1> make() {
    std::array<char, kLength + 1> out{};
    size_t at = 0;
    auto append = [&](const char* code) {
      while (*code != '\0') out[at++] = *code++;
    };
    out[at++] = '(';
    (append(JniCode<P>::text), ...);
    out[at++] = ')';
    append(JniCode<R>::text);
    return out;
  }
  static constexpr std::array<char, kLength + 1> kText = make();
};

enum class HostMethod {
#define VX_HOST_METHOD(name, type) name,
#include "services/host_methods.def"
#undef VX_HOST_METHOD
};

struct HostMethodRow {
  const char* name;
  const char* signature;
  bool optional;  // a host class may lack it
};

constexpr HostMethodRow kHostMethods[] = {
#define VX_HOST_METHOD(name, type) {#name, JniSignature<type>::kText.data(), false},
#define VX_OPTIONAL_HOST_METHOD(name, type) {#name, JniSignature<type>::kText.data(), true},
#include "services/host_methods.def"
#undef VX_HOST_METHOD
};
constexpr size_t kHostMethodCount = sizeof(kHostMethods) / sizeof(kHostMethods[0]);

constexpr const HostMethodRow& row_of(HostMethod method) { return kHostMethods[static_cast<size_t>(method)]; }

template <HostMethod>
struct HostMethodType;
#define VX_HOST_METHOD(name, type)          \
  template <>                               \
  struct HostMethodType<HostMethod::name> { \
    using Type = type;                      \
  };
#include "services/host_methods.def"
#undef VX_HOST_METHOD

}  // namespace vx
