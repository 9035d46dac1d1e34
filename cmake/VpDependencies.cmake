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

# Standalone Asio is header-only.
add_library(vp_asio INTERFACE)
target_compile_definitions(vp_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(vp_asio INTERFACE Threads::Threads)

# cpp-httplib is header-only too.
add_library(vp_httplib INTERFACE)
target_link_libraries(vp_httplib INTERFACE OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
