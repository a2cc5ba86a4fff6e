# How long the game takes to end once its window is asked to close (see
# close_bench.sh), run under a virtual X server of its own. The launcher
# written into the build folder knows where the game, its staged assets and
# request_close are.
if(TARGET cinderwell AND TARGET request_close)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/close_bench
       CONTENT "#!/bin/sh
export GAME='$<TARGET_FILE:cinderwell>'
export STAGE='${CINDERWELL_STAGE_DIR}'
export REQUEST_CLOSE='$<TARGET_FILE:request_close>'
exec '${PROJECT_SOURCE_DIR}/tests/e2e/with_xvfb.sh' '${CMAKE_CURRENT_LIST_DIR}/close_bench.sh'
"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
