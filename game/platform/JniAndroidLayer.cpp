/*
 * Carries calls from the game to the Java activity and texts from Java back to the game.
 * FindActivity must have answered true before Call can work, since it keeps the class and object
 * that Call uses. Call builds a signature from its arguments, looks the method up, converts each
 * argument and turns a Java exception into an error. In the other direction Java calls
 * NativeSendMessage, which puts the texts on the queue that the constructor set and the destructor
 * takes away; a mutex guards that pointer because the callback may run on another thread.
 */
#include "game/platform/JniAndroidLayer.h"

#include <algorithm>
#include <mutex>

#include "engine/text/Utf8.h"

namespace {

// Where the native callback sends; one layer at a time lives in a process.
std::mutex callbackMutex;
engine::HostMessageQueue* callbackQueue = nullptr;

// Java's strings are UTF-16; JNI's "UTF" functions speak a modified UTF-8 that differs from ours beyond
// the first plane (and that a checking VM aborts on), so texts cross as UTF-16.
std::string JavaText(JNIEnv* env, jstring text) {
    // A null Java string reads as empty text; JNI may not be asked for the length of null.
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    std::string utf8;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        // A high and a low surrogate join into one code point: 0xD83D, 0xDE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. The extra step of the index skips the low half.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            // Half a pair on its own is no character and has no valid UTF-8 form.
            unit = engine::Utf8::Replacement;
        }
        engine::Utf8::Append(utf8, unit);
    }
    return utf8;
}

jstring NewJavaText(JNIEnv* env, const std::string& text) {
    std::u16string units;
    for (char32_t codePoint : engine::Utf8::Decode(text)) {
        // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D and
        // lower ten bits 0x200 give 0xDE00.
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// The texts are converted before the lock is taken, so it is held only for the hand-over. With no
// layer alive the message is dropped.
void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring objectName, jstring methodName, jstring text) {
    std::string object = JavaText(env, objectName);
    std::string method = JavaText(env, methodName);
    std::string argument = JavaText(env, text);
    std::lock_guard lock(callbackMutex);
    if (callbackQueue) callbackQueue->SendMessage(std::move(object), std::move(method), std::move(argument));
}

// Frees the local references one call makes, since the game's thread never returns to Java to free them.
class LocalFrame {
public:
    // A failed push leaves a Java exception pending and no frame to pop, so callers check Pushed()
    // before going on.
    explicit LocalFrame(JNIEnv* env_) : env(env_), pushed(env->PushLocalFrame(16) == 0) {}
    ~LocalFrame() {
        if (pushed) env->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool Pushed() const { return pushed; }

private:
    // Must stay declared before `pushed`, whose initialiser already calls through it.
    JNIEnv* env;
    bool pushed;
};

}  // namespace

JniAndroidLayer::JniAndroidLayer(JavaVM* vm_, engine::HostMessageQueue& messages_)
    : vm(vm_), messages(messages_) {
    std::lock_guard lock(callbackMutex);
    callbackQueue = &messages;
}

// The queue is let go first, under the lock: a callback already sending finishes before the layer
// goes on, and later ones find null. The pointer is cleared only while it is this layer's queue,
// so a newer layer with another queue keeps its callbacks.
JniAndroidLayer::~JniAndroidLayer() {
    {
        std::lock_guard lock(callbackMutex);
        if (callbackQueue == &messages) callbackQueue = nullptr;
    }
    engine::Result<JNIEnv*> env = Environment();
    if (!env) return;
    if (activity) env.Value()->DeleteGlobalRef(activity);
    if (activityClass) env.Value()->DeleteGlobalRef(activityClass);
}

// Asked for at each use instead of being kept, because a JNIEnv is valid only on its own thread.
engine::Result<JNIEnv*> JniAndroidLayer::Environment() {
    if (!vm) return engine::Error{"no Java VM"};
    void* env = nullptr;
    jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_EDETACHED) got = vm->AttachCurrentThread(&env, nullptr);
    if (got != JNI_OK || !env)
        return engine::Error{"this thread cannot reach the Java VM (" + std::to_string(got) + ")"};
    return static_cast<JNIEnv*>(env);
}

std::string JniAndroidLayer::TakeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {};
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the description is fetched, as JNI allows hardly any call while an exception
    // is pending.
    env->ExceptionClear();
    std::string text = "a Java exception";
    if (jclass throwable = env->FindClass("java/lang/Throwable")) {
        jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck() && described) text = JavaText(env, described);
        }
    }
    // The lookups and toString can throw too; this clears that second exception, and the general
    // text stands.
    env->ExceptionClear();
    return text;
}

// False means the class is there but its activity field is still null; references from an earlier
// success are then kept.
engine::Result<bool> JniAndroidLayer::FindActivity(const std::string& className) {
    engine::Result<JNIEnv*> found = Environment();
    if (!found) return engine::Error{found.ErrorMessage()};
    JNIEnv* env = found.Value();
    LocalFrame frame(env);
    if (!frame.Pushed()) return engine::Error{"JNI: out of local references: " + TakeException(env)};
    // JNI names classes with slashes: "a.b.C" becomes "a/b/C", and the field's type "La/b/C;".
    std::string path = className;
    std::replace(path.begin(), path.end(), '.', '/');
    jclass cls = env->FindClass(path.c_str());
    if (!cls) return engine::Error{"JNI: no class " + className + ": " + TakeException(env)};
    const std::string fieldType = "L" + path + ";";
    jfieldID field = env->GetStaticFieldID(cls, "activity", fieldType.c_str());
    if (!field)
        return engine::Error{"JNI: " + className + " has no static field activity: " + TakeException(env)};
    const JNINativeMethod callback{
        const_cast<char*>(CallbackMethod),
        const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
        reinterpret_cast<void*>(&NativeSendMessage)};
    // Bound before the field is read, so the class can send messages even when the answer is
    // false.
    if (env->RegisterNatives(cls, &callback, 1) != JNI_OK)
        return engine::Error{"JNI: " + className + " has no native method " + CallbackMethod + ": " +
                             TakeException(env)};
    jobject object = env->GetStaticObjectField(cls, field);
    if (!object) return false;
    if (activity) env->DeleteGlobalRef(activity);
    if (activityClass) env->DeleteGlobalRef(activityClass);
    // Local references die with the frame at return, so global ones are made; the destructor or
    // the next successful find frees them.
    activityClass = static_cast<jclass>(env->NewGlobalRef(cls));
    activity = env->NewGlobalRef(object);
    return true;
}

// JNI matches signatures exactly, so the C++ type picks the Java overload: a text and a list of
// longs answering a Boolean give "(Ljava/lang/String;[J)Z". An int32 never matches a Java long
// parameter.
std::string JniAndroidLayer::Signature(const std::vector<Argument>& arguments, Returns returns) {
    std::string signature = "(";
    for (const Argument& argument : arguments) {
        signature += std::visit(
            [](const auto& value) -> std::string {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) return "Ljava/lang/String;";
                if constexpr (std::is_same_v<T, bool>) return "Z";
                if constexpr (std::is_same_v<T, std::int32_t>) return "I";
                if constexpr (std::is_same_v<T, std::int64_t>) return "J";
                return "[J";
            },
            argument);
    }
    signature += ")";
    switch (returns) {
        case Returns::Nothing:
            return signature + "V";
        case Returns::Boolean:
            return signature + "Z";
        case Returns::Text:
            return signature + "Ljava/lang/String;";
    }
    return signature + "V";
}

// Fails with an error when there is no activity, no environment, no such method, an argument that
// cannot be made, or an exception from the method itself.
engine::Result<AndroidLayer::Answer> JniAndroidLayer::Call(const std::string& method,
                                                           const std::vector<Argument>& arguments,
                                                           Returns returns) {
    if (!activity) return engine::Error{"JNI: no activity for " + method};
    engine::Result<JNIEnv*> found = Environment();
    if (!found) return engine::Error{found.ErrorMessage()};
    JNIEnv* env = found.Value();
    LocalFrame frame(env);
    if (!frame.Pushed()) return engine::Error{"JNI: out of local references: " + TakeException(env)};
    const std::string signature = Signature(arguments, returns);
    jmethodID id = env->GetMethodID(activityClass, method.c_str(), signature.c_str());
    if (!id) return engine::Error{"JNI: no method " + method + signature + ": " + TakeException(env)};

    // jvalue is an untagged union: the member filled for each argument must agree with the letter
    // Signature wrote for it, since the call reads it on trust.
    std::vector<jvalue> values(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const Argument& argument = arguments[i];
        if (const auto* text = std::get_if<std::string>(&argument)) {
            values[i].l = NewJavaText(env, *text);
        } else if (const auto* flag = std::get_if<bool>(&argument)) {
            values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
        } else if (const auto* number = std::get_if<std::int32_t>(&argument)) {
            values[i].i = *number;
        } else if (const auto* wide = std::get_if<std::int64_t>(&argument)) {
            values[i].j = *wide;
        } else {
            const auto& longs = std::get<std::vector<std::int64_t>>(argument);
            jlongArray array = env->NewLongArray(static_cast<jsize>(longs.size()));
            // A failed allocation gives null with an exception pending, which the check below
            // reports.
            if (array) {
                std::vector<jlong> copy(longs.begin(), longs.end());
                env->SetLongArrayRegion(array, 0, static_cast<jsize>(copy.size()), copy.data());
            }
            values[i].l = array;
        }
        // Checked after each argument because the next JNI call must not start with an exception
        // pending. Arguments are counted from one in the message.
        if (std::string thrown = TakeException(env); !thrown.empty())
            return engine::Error{"JNI: argument " + std::to_string(i + 1) + " of " + method + ": " + thrown};
    }

    Answer answer;
    switch (returns) {
        case Returns::Nothing:
            env->CallVoidMethodA(activity, id, values.data());
            break;
        case Returns::Boolean:
            answer = env->CallBooleanMethodA(activity, id, values.data()) == JNI_TRUE;
            break;
        case Returns::Text:
            // A method that answers null gives empty text, not an error.
            answer = JavaText(env, static_cast<jstring>(env->CallObjectMethodA(activity, id, values.data())));
            break;
    }
    // After a throw the returned value means nothing, so it is dropped for the error.
    if (std::string thrown = TakeException(env); !thrown.empty())
        return engine::Error{"JNI: " + method + " threw " + thrown};
    return answer;
}
