# cmake -DBUILD_DIR= -DSCENARIO= -DDESKTOP_FILE_VALIDATE= -DAPPSTREAMCLI= -P InstalledTree.cmake
function(fail text)
  file(REMOVE_RECURSE ${PREFIX})
  message(FATAL_ERROR "${text}")
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

set(temp $ENV{TMPDIR})
if(NOT temp)
  set(temp /tmp)
endif()
string(RANDOM LENGTH 10 tag)
set(PREFIX ${temp}/dapplewick-install-${tag})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}):\n${out}")
endif()

foreach(file bin/dapplewick bin/dapplewick-levelgen bin/dapplewick-levelcheck bin/dapplewick-assetgen
             bin/dapplewick-thumbgen
             share/dapplewick/LevelInfo.txt share/dapplewick/Localization.txt
             share/dapplewick/Sprites/AppIcon.png
             share/applications/app.dapplewick.game.desktop
             share/metainfo/app.dapplewick.game.metainfo.xml
             share/icons/hicolor/64x64/apps/dapplewick.png share/icons/hicolor/128x128/apps/dapplewick.png
             share/icons/hicolor/256x256/apps/dapplewick.png share/dapplewick-tools/objects/alien.svg)
  if(NOT EXISTS ${PREFIX}/${file})
    fail("the installed tree has no ${file}")
  endif()
endforeach()
file(GLOB stamps ${PREFIX}/share/dapplewick/.*)
if(stamps)
  fail("build stamps were installed: ${stamps}")
endif()

# The installed game finds its assets from its own folder, wherever it is started from.
set(elsewhere ${PREFIX}/elsewhere)
file(MAKE_DIRECTORY ${elsewhere})
execute_process(COMMAND ${PREFIX}/bin/dapplewick --headless --script ${SCENARIO}
                WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("the installed game failed the scenario (${rc}):\n${out}${err}")
endif()

# The installed level generator draws from the drawings and theme files installed beside it,
# not from the source tree it was built from, and finds all of them.
execute_process(COMMAND ${PREFIX}/bin/dapplewick-levelgen --only 1 WORKING_DIRECTORY ${elsewhere}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^level 1: made" OR NOT err STREQUAL "")
  fail("the installed dapplewick-levelgen could not make a level from its installed drawings (${rc}):\n${out}${err}")
endif()

# The installed checker checks the installed pack when no --pack names one.
execute_process(COMMAND ${PREFIX}/bin/dapplewick-levelcheck --levels 1-2 WORKING_DIRECTORY ${elsewhere}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "levelcheck: ${PREFIX}/share/dapplewick: levels 1-2 are clean")
  fail("the installed dapplewick-levelcheck did not check the installed pack (${rc}):\n${out}${err}")
endif()

# In its window it loads its sound and network modules from beside itself, once its first
# frame is shown (SDL's dummy drivers; the log is in the data folder).
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                        ${PREFIX}/bin/dapplewick --quit-after 0.5 --data-dir ${PREFIX}/data
                WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${PREFIX}/data/dapplewick.log log)
if(NOT rc EQUAL 0 OR log MATCHES "no sound module" OR log MATCHES "no sound device" OR log MATCHES "no network module")
  fail("the installed game in its window ran without its sound or network (${rc}):\n${out}${err}\n${log}")
endif()

# Moved away from its assets, it says so and stops, in both modes.
file(MAKE_DIRECTORY ${PREFIX}/lonely/bin)
file(COPY ${PREFIX}/bin/dapplewick DESTINATION ${PREFIX}/lonely/bin)
foreach(mode headless window)
  if(mode STREQUAL headless)
    set(args --headless --script ${SCENARIO})
  else()
    set(args --quit-after 1)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DAPPLEWICK_ASSETS --unset=XDG_DATA_HOME --unset=XDG_STATE_HOME HOME=${elsewhere} SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                          ${PREFIX}/lonely/bin/dapplewick ${args}
                  WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "no game assets found")
    fail("${mode}: without assets the game must fail with a message; got ${rc}:\n${out}${err}")
  endif()
endforeach()

if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  fail("desktop-file-validate or appstreamcli is missing (bash scripts/install-deps.sh)")
endif()
run(${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/app.dapplewick.game.desktop)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  fail("desktop-file-validate:\n${out}")
endif()
run(${APPSTREAMCLI} validate --no-net --pedantic ${PREFIX}/share/metainfo/app.dapplewick.game.metainfo.xml)
if(NOT rc EQUAL 0)
  fail("appstreamcli validate:\n${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})
