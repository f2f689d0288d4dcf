# TILEMOND_FUZZ_TARGETS: the names of the fuzz targets listed in fuzz/targets.txt.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/targets.txt lines REGEX "^fuzz_")
set(TILEMOND_FUZZ_TARGETS)
foreach(line ${lines})
  string(REGEX MATCH "^[a-z0-9_]+" target "${line}")
  list(APPEND TILEMOND_FUZZ_TARGETS ${target})
endforeach()
