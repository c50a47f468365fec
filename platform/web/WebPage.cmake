# The page of the browser build: index.html, the program (.js, .wasm), index.data with what
# the first frame needs and later.data (with its loader, later.js) with what the other screens
# need, fetched once the first frame shows, written to DW_WEB_OUT; the level pictures and the
# full typeface are copied beside it and fetched when the game first wants them.
set(DW_WEB_ASSETS "" CACHE PATH "Generated assets of a desktop build (its build/<preset>/assets)")
set(DW_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written")
set(DW_WEB_FONT_SOURCE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "The typeface packed into the page")
# Asset folders left on the server until needed.
set(DW_WEB_REMOTE_FOLDERS OriginalImg DiffrentImg Thumbs)
# Folders of the checkout's assets the game never reads (the level tools' drawings).
set(DW_WEB_SOURCE_SKIP objects)

file(MAKE_DIRECTORY ${DW_WEB_OUT})

function(dw_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/platform/web)
  set(preload ${CMAKE_BINARY_DIR}/preload)
  set(later ${CMAKE_BINARY_DIR}/later)
  set(stamp ${CMAKE_BINARY_DIR}/preload.stamp)
  set(stage_args "")
  foreach(folder ${DW_WEB_REMOTE_FOLDERS})
    list(APPEND stage_args --remote-folder ${folder})
  endforeach()
  foreach(folder ${DW_WEB_SOURCE_SKIP})
    list(APPEND stage_args --source-skip ${folder})
  endforeach()
  # The typeface keeps the characters of the term table, the level data and the labels in
  # the game's code.
  file(GLOB_RECURSE text_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.hpp
       ${CMAKE_SOURCE_DIR}/app/*.cpp)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${DW_WEB_ASSETS}/*.txt ${DW_WEB_ASSETS}/Sprites/* ${DW_WEB_ASSETS}/Sounds/*
       ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/tests/scenarios/fixtures/*)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND python3 ${web}/stage_page.py --assets ${DW_WEB_ASSETS} --source-assets ${CMAKE_SOURCE_DIR}/assets
            --font ${DW_WEB_FONT_SOURCE} --font-name ${DW_FONT_FILE} --preload ${preload} --later ${later}
            --remote ${DW_WEB_OUT}/assets ${stage_args} --list-name remote-files.txt
            # The splash's spinner and sound and the term table read at start; the splash's
            # picture (asked for after the first frame) is fetched like a level's.
            --first-frame Sprites/Spinner --first-frame Sounds/Splash --first-frame Localization
            --remote-file Sprites/Splash.png --full-font-name ${DW_FULL_FONT_ASSET}
            --fixtures ${CMAKE_SOURCE_DIR}/tests/scenarios/fixtures
            --font-text ${CMAKE_SOURCE_DIR}/assets/Localization.txt --font-text ${DW_WEB_ASSETS}/LevelInfo.txt
            --font-text ${CMAKE_SOURCE_DIR}/game --font-text ${CMAKE_SOURCE_DIR}/app
            --ogg-quality 2 --page-only Sprites/AppIcon192.png --page-only Sprites/AppIcon512.png
    # Emscripten's own packager, as the link packs index.data; its loader runs when the page
    # hands it the data (pre.js fetches it).
    COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py later.data --preload ${later}@/
            --js-output=later.js --no-node
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    WORKING_DIRECTORY ${DW_WEB_OUT}
    DEPENDS ${web}/stage_page.py ${asset_files} ${text_files}
    COMMENT "Laying out the page's assets"
    VERBATIM)
  add_custom_target(${target}_assets DEPENDS ${stamp})
  add_dependencies(${target} ${target}_assets)

  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${DW_WEB_OUT}
    LINK_DEPENDS "${web}/shell.html;${web}/pre.js;${web}/sw.js;${web}/finish_page.py;${stamp}")
  target_link_options(${target} PRIVATE
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=FS,ccall
    # Emscripten's SDL2 port would bring these JavaScript helpers; SDL built from Debian's
    # sources needs them named (a file: CMake mangles a "$" on the command line).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/sdl2_js_deps.json
    --pre-js ${web}/pre.js
    --shell-file ${web}/shell.html
    -sMINIFY_HTML=0
    --preload-file ${preload}@/)
  # The manifest and its icons, the service worker named after this build, and a gzip copy
  # beside each file sent compressed (scripts/serve_page.py and the test servers pick it).
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND python3 ${web}/finish_page.py --page ${DW_WEB_OUT} --worker ${web}/sw.js
            --icon 192=${DW_WEB_ASSETS}/Sprites/AppIcon192.png --icon 512=${DW_WEB_ASSETS}/Sprites/AppIcon512.png
    COMMENT "Finishing the page"
    VERBATIM)
endfunction()
