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
  if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
    # A cross build's tests run on a Java VM of its own processor (Debian's multiarch JRE); javac and the
    # JNI headers, the same for every processor, stay the build machine's.
    string(REGEX REPLACE "-.*" "" orvello_jvm_cpu "${CMAKE_LIBRARY_ARCHITECTURE}")
    string(REPLACE "aarch64" "arm64" orvello_jvm_cpu "${orvello_jvm_cpu}")
    find_library(JAVA_JVM_LIBRARY jvm NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
                 PATHS "/usr/lib/jvm/java-17-openjdk-${orvello_jvm_cpu}/lib/server")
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
