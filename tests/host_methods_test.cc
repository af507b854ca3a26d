// The host methods the library calls: every row of its table resolves on the
// real host utility class, with the signature of the Java side's contract.
#include <jni.h>

#include <map>
#include <string>

#include "harness/runtime.h"
#include "services/host_methods.h"

using vxtest::VornixTest;

TEST_F(VornixTest, EveryHostMethodRowResolvesOnTheHostClass) {
  JNIEnv* env = rt.env();
  jclass utils = env->FindClass("net/halvo/vornix/VornixUtils");
  ASSERT_NE(utils, nullptr);
  for (const vx::HostMethodRow& row : vx::kHostMethods) {
    jmethodID id = env->GetStaticMethodID(utils, row.name, row.signature);
    if (env->ExceptionCheck()) env->ExceptionClear();
    EXPECT_NE(id, nullptr) << row.name << " " << row.signature;
  }
  env->DeleteLocalRef(utils);
}

TEST_F(VornixTest, HostMethodSignaturesAreTheContractsTexts) {
  // What the host utility class of every application must offer.
  const std::map<std::string, std::string> contract = {
      {"error", "(Ljava/lang/String;Ljava/lang/String;I)V"},
      {"readAsset", "(Ljava/lang/String;)[B"},
      {"texImage2D", "(II[BI)[I"},
      {"getImageDimensions", "(Ljava/lang/String;)[I"},
      {"log", "(Ljava/lang/String;)V"},
      {"storeGetString", "(Ljava/lang/String;)Ljava/lang/String;"},
      {"storeSetString", "(Ljava/lang/String;Ljava/lang/String;)V"},
      {"storeRemove", "(Ljava/lang/String;)V"},
      {"vibrate", "(Ljava/lang/String;)V"},
      {"execute", "(Ljava/lang/String;)V"},
      {"handleAudio", "(ILjava/lang/String;ZI)V"},
      {"paymentInit", "(Ljava/lang/String;)V"},
      {"paymentGetType", "()Ljava/lang/String;"},
      {"paymentExit", "()V"},
      {"paymentRequestPayment", "(Ljava/lang/String;)Z"},
      {"paymentCheckReceipt", "(Ljava/lang/String;)I"},
  };
  // What a host class may add, for a network (docs/network-host.md).
  const std::map<std::string, std::string> optional = {
      {"netOnline", "()Z"},
      {"netRequest", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;[BIIZ)Z"},
      {"netSocketOpen", "(ILjava/lang/String;Ljava/lang/String;)Z"},
      {"netSocketSend", "(I[BZ)Z"},
      {"netSocketClose", "(IILjava/lang/String;)V"},
      {"netCancel", "(I)V"},
      {"netPoll", "()[B"},
  };
  std::map<std::string, std::string> required_table, optional_table;
  for (const vx::HostMethodRow& row : vx::kHostMethods)
    (row.optional ? optional_table : required_table)[row.name] = row.signature;
  EXPECT_EQ(required_table, contract);
  EXPECT_EQ(optional_table, optional);
}
