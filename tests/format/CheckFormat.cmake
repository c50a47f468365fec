cmake_minimum_required(VERSION 3.25)
# Holds every C and C++ file of the tree to .clang-format: lists them when the test runs (so a
# new file is held too) and lets clang-format say each line that differs.
#   cmake -DSOURCE_TREE=... -DCLANG_FORMAT=... -P CheckFormat.cmake
file(GLOB_RECURSE files RELATIVE ${SOURCE_TREE}
  ${SOURCE_TREE}/*.cpp ${SOURCE_TREE}/*.hpp ${SOURCE_TREE}/*.h ${SOURCE_TREE}/*.c ${SOURCE_TREE}/*.cc)
# Build trees and the browser tests' packages are not ours to format.
list(FILTER files EXCLUDE REGEX "(^|/)(build[^/]*|node_modules|\\.git)/")
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no C++ files under ${SOURCE_TREE}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${files}
  WORKING_DIRECTORY ${SOURCE_TREE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "files differ from .clang-format: run clang-format -i on them")
endif()
message(STATUS "${count} files follow .clang-format")
