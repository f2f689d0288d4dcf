# TILEMOND_FUZZ_TARGETS: the names of the fuzz targets listed in fuzz/targets.txt.
# TILEMOND_FUZZ_LIBRARIES: what every target links, so that any reader can be driven: imaging
# (the pictures and photos, and through it every core folder) and the inventory readers.
set(TILEMOND_FUZZ_LIBRARIES tilemond_imaging tilemond_inventory)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/targets.txt lines REGEX "^fuzz_")
set(TILEMOND_FUZZ_TARGETS)
foreach(line ${lines})
  string(REGEX MATCH "^[a-z0-9_]+" target "${line}")
  list(APPEND TILEMOND_FUZZ_TARGETS ${target})
endforeach()
