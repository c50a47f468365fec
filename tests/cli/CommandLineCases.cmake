# cmake -DGAME= -DTOOLS= -DSCENARIO= -DBAD_FIRST_LINE= -DAFTER_SHORTCUT= -DWORK= -P CommandLineCases.cmake
set(failures "")
# expect(STATUS STDOUT_REGEX STDERR_REGEX ARG...): one run of the game.
function(expect status out_regex err_regex)
  execute_process(COMMAND ${GAME} ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE ";" " " words "${ARGN}")
  if(NOT rc EQUAL status OR NOT out MATCHES "${out_regex}" OR NOT err MATCHES "${err_regex}")
    set(failures "${failures}\ndapplewick ${words}: wanted status ${status}, got ${rc}\n  stdout: ${out}\n  stderr: ${err}" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
set(ENV{HOME} ${WORK}/home)
unset(ENV{XDG_STATE_HOME})
unset(ENV{XDG_DATA_HOME})

# Refused with one line and status 2, in both modes.
set(refused "^dapplewick: [^\n]*\n$")
expect(2 "^$" "^dapplewick: unknown option '--bogus' [^\n]*\n$" --bogus)
expect(2 "^$" "^dapplewick: --scene wants a scene number from 0 to 3, not 'abc' [^\n]*\n$" --scene abc)
expect(2 "^$" "^dapplewick: --scene needs a value [^\n]*\n$" --scene)
expect(2 "^$" "^dapplewick: --quit-after wants a number of seconds from 0, not '1s' [^\n]*\n$" --quit-after 1s)
expect(2 "^$" "^dapplewick: unexpected argument 'stray' [^\n]*\n$" stray)
expect(2 "^$" "${refused}" --level -3)
expect(2 "^$" "${refused}" --platform ios)
expect(2 "^$" "${refused}" --script ${SCENARIO})
expect(2 "^$" "${refused}" --headless)
expect(2 "^$" "${refused}" --headless --script ${SCENARIO} --seed -1)
expect(2 "^$" "${refused}" --headless --script ${SCENARIO} --timeout 0)
expect(2 "^$" "${refused}" --headless --script ${SCENARIO} --frobnicate)
expect(2 "^$" "--seed wants a whole number from 0, not 'many'" --headless --script ${BAD_FIRST_LINE})
# A level beyond the pack is refused once the home screen has said how many there are.
expect(2 "^$" "--level wants a level number from 0 to 309, not '310'" --level 310 --data-dir ${WORK}/store-a)

# --help on standard output, every option on it; --version.
expect(0 "usage: dapplewick" "^$" --help)
execute_process(COMMAND ${GAME} --help OUTPUT_VARIABLE help)
foreach(option --headless --script --seed --timeout --scene --level --quit-after --screenshot --print-first-present
               --data-dir --assets --platform --store-url --probe-url --support-address --dev --verbose --version --help)
  if(NOT help MATCHES "\n  (-h, )?${option}[ \n][^\n]*[a-z]")
    set(failures "${failures}\n--help does not explain ${option}")
  endif()
endforeach()
expect(0 "^dapplewick [0-9]+\\.[0-9]+[^\n]*\n$" "^$" --version)

# A shortcut starts as the normal path would: the level count and the first-run defaults.
expect(0 "" "" --level 309 --quit-after 0.5 --data-dir ${WORK}/store-b)
expect(0 "" "" --headless --script ${AFTER_SHORTCUT} --data-dir ${WORK}/store-b)
# The window keeps its log in the state folder, and --verbose shows it on standard error.
expect(0 "" "." --quit-after 0.5 --verbose)
if(NOT EXISTS ${WORK}/home/.local/state/dapplewick/dapplewick.log)
  set(failures "${failures}\nthe window wrote no log to ~/.local/state/dapplewick/")
endif()
expect(0 "" "^$" --quit-after 0.5)

# The tools' --help is a success too.
string(REPLACE "|" ";" TOOLS "${TOOLS}")
foreach(tool ${TOOLS})
  execute_process(COMMAND ${tool} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "usage: ")
    set(failures "${failures}\n${tool} --help: status ${rc}\n  stdout: ${out}\n  stderr: ${err}")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
