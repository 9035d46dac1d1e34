# Libraries from Debian's packages (scripts/setup installs them). Each becomes an imported target.
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(pugixml REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

# Standalone Asio is header-only. Whether it allocates with aligned_alloc depends on a libstdc++ macro
# that is only defined once a standard header came first, so two translation units could pick different
# allocators for one inline function (freeing with the wrong one). Every unit uses operator new instead.
add_compile_definitions(ASIO_DISABLE_STD_ALIGNED_ALLOC)
add_library(vp_asio INTERFACE)
target_compile_definitions(vp_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(vp_asio INTERFACE Threads::Threads)

# Debian builds cpp-httplib as a shared library (its header declares, the library defines).
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(vp_httplib INTERFACE)
target_link_libraries(vp_httplib INTERFACE PkgConfig::CPP_HTTPLIB OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
