# cmake -DGAME= -DTOOLS= -DASSETS= -DSCENARIO= -DBAD_FIRST_LINE= -DAFTER_SHORTCUT= -DWORK= -P CommandLineCases.cmake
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
expect(2 "^$" "^dapplewick: option '--scene' needs a value \\(N\\) [^\n]*\n$" --scene)
# Options are named as they were typed, control bytes escaped: never a byte that would reach
# the terminal as a control code.
expect(2 "^$" "^dapplewick: option '--version' takes no value \\(given '--version=1'\\) [^\n]*\n$" --version=1)
string(ASCII 27 escape)
expect(2 "^$" "^dapplewick: unknown option '--x\\\\x1b\\[31m' [^\n]*\n$" "--x${escape}[31m")
expect(2 "^$" "^dapplewick: ambiguous option '--s' \\(could be --script --seed[^\n]*\n$" --s 1)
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
# A level beyond the pack is refused before anything starts: no window, no store, no log.
expect(2 "^$" "--level wants a level number from 0 to 309, not '99999'" --level 99999 --data-dir ${WORK}/store-a)
expect(2 "^$" "--level wants a level number from 0 to 309, not '310'" --level 310)
if(EXISTS ${WORK}/store-a OR EXISTS ${WORK}/home/.local)
  set(failures "${failures}\na refused --level wrote to the data or state folder")
endif()

# --help on standard output, every option on it; --version.
expect(0 "^Usage: dapplewick " "^$" --help)
execute_process(COMMAND ${GAME} --help OUTPUT_VARIABLE help)
foreach(option --headless --script --seed --timeout --scene --level --quit-after --screenshot --print-first-present
               --data-dir --assets --platform --store-url --probe-url --support-address --dev --verbose --version --help)
  if(NOT help MATCHES "\n  (-h, )?${option}[ \n][^\n]*[a-z]")
    set(failures "${failures}\n--help does not explain ${option}")
  endif()
endforeach()
set(version_lines "[0-9]+\\.[0-9]+\nCopyright \\(C\\) [^\n]+\nLicence: MIT [^\n]+\n")
expect(0 "^dapplewick ${version_lines}" "^$" --version)

# A shortcut starts as the normal path would: the level count and the first-run defaults.
expect(0 "" "" --level 309 --quit-after 0.5 --data-dir ${WORK}/store-b)
expect(0 "" "" --headless --script ${AFTER_SHORTCUT} --data-dir ${WORK}/store-b)
# The window keeps its log in the state folder, and --verbose shows it on standard error.
expect(0 "" "." --quit-after 0.5 --verbose)
if(NOT EXISTS ${WORK}/home/.local/state/dapplewick/dapplewick.log)
  set(failures "${failures}\nthe window wrote no log to ~/.local/state/dapplewick/")
endif()
expect(0 "" "^$" --quit-after 0.5)

# The tools read their command lines with the same parser: --help and --version answer on
# standard output, a bad word is named in one line with status 2.
string(REPLACE "|" ";" TOOLS "${TOOLS}")
foreach(tool ${TOOLS})
  get_filename_component(name ${tool} NAME)
  set(GAME ${tool})
  expect(0 "^Usage: ${name} [^\n]*\n.*  --version " "^$" --help)
  expect(0 "^${name} ${version_lines}" "^$" --version)
  expect(2 "^$" "^${name}: unknown option '--frob' \\(${name} --help lists the options\\)\n$" --frob)
  expect(2 "^$" "^${name}: option '--help' takes no value [^\n]*\n$" --help=yes)
endforeach()
list(GET TOOLS 1 GAME)
expect(2 "^$" "^dapplewick-levelcheck: unexpected argument 'extra' [^\n]*\n$" extra)
expect(2 "^$" "^dapplewick-levelcheck: --jobs wants a whole number from 1 to 1024, not 'x' [^\n]*\n$" --jobs x)
# A photo with too little in it is refused with its reason and status 1; nothing is written.
list(GET TOOLS 4 GAME)
expect(1 "^$" "^photolevel: [^\n]*: the photo is too small \\(16x16\\)[^\n]*\n$" ${ASSETS}/Sprites/Backdrop.png ${WORK}/photo)
if(EXISTS ${WORK}/photo)
  set(failures "${failures}\na refused photo left a pack behind")
endif()
expect(2 "^$" "^dapplewick-photolevel: unexpected argument 'extra' [^\n]*\n$" ${ASSETS}/Sprites/Backdrop.png ${WORK}/photo extra)
list(GET TOOLS 0 GAME)
expect(2 "^$" "^dapplewick-levelgen: --levels wants a whole number from 1 to 100000, not '0' [^\n]*\n$" --out ${WORK}/pack --levels 0)

file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
