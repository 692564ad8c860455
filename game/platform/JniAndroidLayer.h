#pragma once
// The phone's Android layer over JNI: the host activity object read from its class's static field, its
// methods called by name with signatures made from the arguments, and its callbacks taken by a native
// method of the class that queues them for the main thread.

#include <jni.h>

#include <string>
#include <vector>

#include "engine/app/HostMessageQueue.h"
#include "game/platform/AndroidLayer.h"

class JniAndroidLayer : public AndroidLayer {
public:
    // The Java side declares `static native void nativeSendMessage(String objectName, String methodName,
    // String text)` on the activity class and calls it from any thread.
    static constexpr const char* CallbackMethod = "nativeSendMessage";

    // `vm` is the process's Java VM. Callbacks go to `messages` while this layer lives.
    JniAndroidLayer(JavaVM* vm, engine::HostMessageQueue& messages);
    ~JniAndroidLayer() override;
    JniAndroidLayer(const JniAndroidLayer&) = delete;
    JniAndroidLayer& operator=(const JniAndroidLayer&) = delete;

    engine::Result<bool> FindActivity(const std::string& className) override;
    engine::Result<Answer> Call(const std::string& method, const std::vector<Argument>& arguments,
                                Returns returns) override;

    // The JNI type signature of a method taking `arguments` and answering `returns`:
    // "(Ljava/lang/String;Z)V".
    static std::string Signature(const std::vector<Argument>& arguments, Returns returns);

private:
    // The calling thread's JNI environment, attaching the thread to the VM when it is not yet.
    engine::Result<JNIEnv*> Environment();
    // The Java exception pending on `env`, described and cleared; empty when none is pending.
    static std::string TakeException(JNIEnv* env);

    JavaVM* vm;
    engine::HostMessageQueue& messages;
    jclass activityClass = nullptr;
    jobject activity = nullptr;
};
