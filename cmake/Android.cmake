# The Android bridge. A phone build (the NDK toolchain sets ANDROID) has JNI from the platform; on this
# machine a JDK gives the JNI headers and the Java VM that the bridge's tests run on.
if(ANDROID)
  set(orvello_android_default ON)
else()
  find_package(Java 17 COMPONENTS Development)
  if(Java_FOUND AND NOT DEFINED ENV{JAVA_HOME})
    # FindJNI looks under JAVA_HOME; Debian's javac is a link into the JDK it belongs to.
    file(REAL_PATH "${Java_JAVAC_EXECUTABLE}" orvello_javac)
    cmake_path(GET orvello_javac PARENT_PATH orvello_java_bin)
    cmake_path(GET orvello_java_bin PARENT_PATH orvello_java_home)
    set(ENV{JAVA_HOME} "${orvello_java_home}")
  endif()
  find_package(JNI COMPONENTS JVM)
  set(orvello_android_default ${JNI_FOUND})
endif()
option(ORVELLO_ANDROID_LIBRARY
       "Build the game with the Android bridge as the shared library an Android app loads (with a JDK: a host library and the JVM tests)"
       ${orvello_android_default})
if(ORVELLO_ANDROID_LIBRARY AND NOT ANDROID AND NOT (Java_FOUND AND JNI_FOUND))
  message(FATAL_ERROR "ORVELLO_ANDROID_LIBRARY needs a JDK (openjdk-17-jdk-headless)")
endif()
