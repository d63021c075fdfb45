# Every outside library the engine layer may call. Game code reaches them only through engine interfaces.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(AUBIO REQUIRED IMPORTED_TARGET aubio)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
pkg_check_modules(VPX REQUIRED IMPORTED_TARGET vpx)
find_library(GIF_LIBRARY gif REQUIRED)

add_library(tuneway_deps INTERFACE)
target_include_directories(tuneway_deps INTERFACE /usr/include/stb)
# aubio is opened when a song is first analysed (engine/audio/BeatAnalyzer.cpp), not linked: it brings the
# codec libraries along, which would load at every start.
target_include_directories(tuneway_deps SYSTEM INTERFACE ${AUBIO_INCLUDE_DIRS})
# SDL likewise, at its first call (engine/core/SdlLibrary.cpp): its window and sound libraries are a window's.
target_include_directories(tuneway_deps SYSTEM INTERFACE ${SDL2_INCLUDE_DIRS})
target_compile_options(tuneway_deps INTERFACE ${SDL2_CFLAGS_OTHER})
# And libcurl at the first transfer (engine/net/CurlLibrary.cpp): its TLS and directory libraries are a
# server's.
target_include_directories(tuneway_deps SYSTEM INTERFACE ${CURL_INCLUDE_DIRS})
if(TUNEWAY_SANITIZE)
  # LeakSanitizer's exit check crashes in its own tracer once libcurl was opened late, so sanitized builds
  # load it at start (the calls still go through the same functions).
  target_link_libraries(tuneway_deps INTERFACE CURL::libcurl)
endif()
target_link_libraries(tuneway_deps INTERFACE ${CMAKE_DL_LIBS})
target_link_libraries(tuneway_deps INTERFACE
  Threads::Threads ZLIB::ZLIB nlohmann_json::nlohmann_json SQLite::SQLite3
  OpenSSL::Crypto fmt::fmt CLI11::CLI11
  PkgConfig::SNDFILE PkgConfig::MPG123
  PkgConfig::EPOXY PkgConfig::EGL PkgConfig::FREETYPE PkgConfig::HARFBUZZ PkgConfig::VPX ${GIF_LIBRARY})
