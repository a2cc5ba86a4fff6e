# The digging beam, timed (see dig_bench.cpp).
if(TARGET player)
  add_executable(dig_bench ${CMAKE_CURRENT_LIST_DIR}/dig_bench.cpp)
  target_link_libraries(dig_bench PRIVATE player)
endif()
