#pragma once

#include <jni.h>

#include <mutex>
#include <string>
#include <vector>

// The process's Java VM, made on first use (a process can make only one), with the stand-ins of the app's
// Java part on its class path and the game's native library loaded by the stand-ins through
// System.loadLibrary, as the app's activity loads it.
JNIEnv* javaEnv();

// The stand-ins' record of calls since the last take, one "Class.method(arguments)" a line, with texts in
// double quotes and every non-ASCII UTF-16 unit as \uXXXX.
std::string takeJavaCalls();
// Waits until the answers the stand-ins gave on their own threads have been delivered.
void awaitJavaAnswers();
// Threads the VM knows.
int javaLiveThreads();
// Calls a static void method of a stand-in with one text argument.
void callJava(const char* className, const char* method, const std::string& utf8Argument);

// The engine's log lines while it lives (lines come from Java threads too).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    bool contains(const std::string& line) const;

private:
    mutable std::mutex mLock;
    std::vector<std::string> mLines;
};
