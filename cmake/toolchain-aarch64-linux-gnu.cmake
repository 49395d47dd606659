# arm64 Linux with Debian's cross toolchain (crossbuild-essential-arm64) and the arm64
# multiarch -dev packages (tools/setup.sh arm64). Programs built here run on x86-64 under
# qemu-user: CMake hands every test command to the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and headers come from the multiarch directories of the host's root
# (/usr/lib/aarch64-linux-gnu, /usr/include/aarch64-linux-gnu), programs (python3, java)
# from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the arm64 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# No -L /usr/aarch64-linux-gnu: the loader and libc there (libc6-arm64-cross) are older than
# the multiarch libc6:arm64 that the libraries come with, and the loader of one with the
# libc of the other hangs every child of fork(). The multiarch loader is /lib's, and
# libstdc++6:arm64 stands beside it.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
