# Cross build for arm64 (Linux phones and boards) on a Debian machine with the arm64 libraries
# installed through multiarch: they live beside the native ones under /usr, so the root stays /.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_STRIP aarch64-linux-gnu-strip)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# pkg-config must read the arm64 libraries' files, not this machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Programs the build runs (the navigation mesh bake) run under qemu's user mode, with the
# arm64 libraries from the same root.
find_program(BRICKTIDE_QEMU_AARCH64 qemu-aarch64)
if(BRICKTIDE_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${BRICKTIDE_QEMU_AARCH64};-L;/")
endif()
