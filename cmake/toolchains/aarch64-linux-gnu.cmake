# Linux on arm64 (aarch64), the phone's processor: Debian's cross compiler (crossbuild-essential-arm64)
# against the :arm64 multiarch libraries, with the programs run under qemu-user (qemu-aarch64).
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
#         -DORVELLO_HOST_TOOLS=build/OrvelloHostTools.cmake
#
# A cross build cannot run its own content tools at build time: ORVELLO_HOST_TOOLS names the tools a
# build for this machine exported (cmake/HostTools.cmake). The NDK's toolchain file has the same shape.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Debian's multiarch: the arm64 libraries and their CMake and pkg-config files are under
# /usr/lib/aarch64-linux-gnu, beside the host's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config that sees only the arm64 libraries")

# Programs found at configure time (rsvg-convert, sox, javac, xvfb-run, ...) are the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# Tests and build steps that run an arm64 program go through qemu. QEMU_LD_PREFIX is where the arm64
# loader and C library are: with multiarch that is / (libc6:arm64); a separate sysroot may be named instead.
# binfmt_misc is not relied on, so a machine (or a container) without it runs the programs all the same.
set(ORVELLO_AARCH64_ROOT "/" CACHE PATH "Root of the arm64 loader and C library, for qemu (QEMU_LD_PREFIX)")
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env "QEMU_LD_PREFIX=${ORVELLO_AARCH64_ROOT}" qemu-aarch64)
