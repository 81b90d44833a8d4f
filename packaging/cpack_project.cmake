# Read by cpack: only a Release tree is packaged, anything else would ship a
# binary built for debugging.
if(NOT CPACK_NP72_BUILD_TYPE STREQUAL "Release")
  message(FATAL_ERROR "Package a Release tree (cmake -DCMAKE_BUILD_TYPE=Release, or scripts/build-deb.sh); "
                      "this one is '${CPACK_NP72_BUILD_TYPE}'")
endif()
