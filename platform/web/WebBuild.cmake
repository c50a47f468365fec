# The browser build's view of its libraries: everything comes from the prefix that
# scripts/web-libs.sh built from Debian's sources (DW_WEB_LIBS), never from the host.
set(DW_WEB_LIBS "" CACHE PATH "Prefix with the libraries built for the browser (scripts/web-libs.sh)")
if(NOT EXISTS "${DW_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "DW_WEB_LIBS (${DW_WEB_LIBS}) holds no browser libraries: build them with scripts/web-libs.sh")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${DW_WEB_LIBS}")
list(APPEND CMAKE_PREFIX_PATH "${DW_WEB_LIBS}")

# pkg-config reads only the prefix's files (the host's would bring host libraries), plus
# entries for the libraries whose builds install none: libspng (built without its own build
# system), SDL2_ttf and SDL2_mixer (their CMake builds skip the file). CMake resolves each
# -l to the archive's full path: emcc would read -lSDL2_mixer as its own port.
set(DW_WEB_PKGCONFIG "${CMAKE_BINARY_DIR}/pkgconfig")
function(dw_web_pc name library cflags)
  file(WRITE "${DW_WEB_PKGCONFIG}/${name}.pc"
    "prefix=${DW_WEB_LIBS}\nName: ${name}\nDescription: ${name} for the browser\nVersion: 0\n"
    "Libs: -L\${prefix}/lib -l${library}\nCflags: -I\${prefix}/include ${cflags}\n")
endfunction()
dw_web_pc(spng spng "-DSPNG_STATIC")
dw_web_pc(SDL2_ttf SDL2_ttf "-I${DW_WEB_LIBS}/include/SDL2")
dw_web_pc(SDL2_mixer SDL2_mixer "-I${DW_WEB_LIBS}/include/SDL2")
set(ENV{PKG_CONFIG_LIBDIR} "${DW_WEB_LIBS}/lib/pkgconfig:${DW_WEB_PKGCONFIG}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The JSON reader is header-only: its Debian headers, and nothing else of /usr/include.
set(DW_WEB_JSON_INCLUDE "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${DW_WEB_JSON_INCLUDE}")
file(CREATE_LINK /usr/include/nlohmann "${DW_WEB_JSON_INCLUDE}/nlohmann" SYMBOLIC)
include_directories(SYSTEM "${DW_WEB_JSON_INCLUDE}")

# libc++ 13 still has coroutines under std::experimental (engine/Coroutine.hpp picks them up).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The typeface the page packs (the desktop reads the system's).
set(DW_FONT_FILE "/fonts/wqy-microhei.ttc" CACHE FILEPATH "Typeface for all text")
set(DW_FALLBACK_FONT_FILE "/fonts/DejaVuSans.ttf" CACHE FILEPATH "Typeface when the first is missing")
# The page packs the typeface cut to the game's own texts; the full face stays on the server
# for a text with a character outside the cut (an asset name, fetched on demand).
set(DW_FULL_FONT_ASSET "Fonts/wqy-microhei.ttc" CACHE STRING "The full typeface among the fetched assets")

# Static libraries that SDL2_ttf needs but whose pkg-config entry does not bring.
set(DW_WEB_TEXT_LIBS "${DW_WEB_LIBS}/lib/libharfbuzz.a" "${DW_WEB_LIBS}/lib/libfreetype.a" "${DW_WEB_LIBS}/lib/libz.a")
# And those of SDL2_mixer's Ogg Vorbis codec (the page's sounds).
set(DW_WEB_SOUND_LIBS "${DW_WEB_LIBS}/lib/libvorbisfile.a" "${DW_WEB_LIBS}/lib/libvorbis.a" "${DW_WEB_LIBS}/lib/libogg.a")

include(${CMAKE_CURRENT_LIST_DIR}/WebPage.cmake)
