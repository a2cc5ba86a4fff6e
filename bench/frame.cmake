# One whole pass of the game loop, timed under a display (see frame_bench.cpp).
if(TARGET game)
  add_executable(frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp)
  target_link_libraries(frame_bench PRIVATE game capture)
endif()
