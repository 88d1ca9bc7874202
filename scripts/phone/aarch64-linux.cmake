# Cross-build for 64-bit ARM Linux with clang, the phone's CPU: Debian's cross C and C++
# libraries (/usr/aarch64-linux-gnu) and a root of the arm64 packages the tree links
# (PHONE_ARM64_ROOT, laid out by scripts/phone-check). Tests and the executables they start run
# under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER clang-16)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER clang++-16)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
# Said, not guessed: CMake guesses it from the compiler's library folders, which name it only
# where some arm64 package happens to have made /usr/lib/aarch64-linux-gnu on this machine.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fuse-ld=lld-16)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -fuse-ld=lld-16)

if(NOT PHONE_ARM64_ROOT)
  set(PHONE_ARM64_ROOT "$ENV{PHONE_ARM64_ROOT}")
endif()
if(NOT PHONE_ARM64_ROOT)
  message(FATAL_ERROR "PHONE_ARM64_ROOT: the folder with the arm64 packages is not set")
endif()
# try_compile projects see the same root.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PHONE_ARM64_ROOT)

set(CMAKE_FIND_ROOT_PATH "${PHONE_ARM64_ROOT}" /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR}
  "${PHONE_ARM64_ROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${PHONE_ARM64_ROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${PHONE_ARM64_ROOT}")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
