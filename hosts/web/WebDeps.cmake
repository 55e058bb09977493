# The browser build's libraries, under the names the native build gets from
# pkg-config, so the engine, the game and the rules link them unchanged.
# scripts/web-deps.sh builds them from Debian's sources into BA_WEB_DEPS.
set(BA_WEB_DEPS ${CMAKE_SOURCE_DIR}/build-web/deps/prefix CACHE PATH
  "Prefix of the WebAssembly builds of Box2D, TinyXML, SQLite, zlib, stb and FreeType")
if(NOT EXISTS ${BA_WEB_DEPS}/lib/libbox2d.a)
  message(FATAL_ERROR "No web libraries in ${BA_WEB_DEPS}: run scripts/web-deps.sh first")
endif()

function(ba_web_library name lib)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${BA_WEB_DEPS}/lib/${lib}
    INTERFACE_INCLUDE_DIRECTORIES ${BA_WEB_DEPS}/include)
endfunction()

ba_web_library(PkgConfig::BOX2D libbox2d.a)
ba_web_library(PkgConfig::TINYXML libtinyxml.a)
ba_web_library(PkgConfig::SQLITE3 libsqlite3.a)
ba_web_library(ZLIB::ZLIB libz.a)
ba_web_library(stb libstb.a)
ba_web_library(PkgConfig::FREETYPE libfreetype.a)
set_property(TARGET PkgConfig::FREETYPE APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${BA_WEB_DEPS}/include/freetype2)
# WebGL 1 is the browser's GLES2 and comes with the compiler's own GL library;
# there is no SDL, no EGL and no thread library to link.
foreach(name PkgConfig::GLES2 PkgConfig::EGL PkgConfig::SDL2 PkgConfig::SDL2_MIXER Threads::Threads)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
endforeach()
set(BA_STB_INCLUDE_DIR ${BA_WEB_DEPS}/include/stb)
