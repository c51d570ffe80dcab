orvandel_add_gtest(font_engine_test ${CMAKE_CURRENT_LIST_DIR}/font_engine_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_freetype_test.cpp)
target_link_libraries(font_engine_test PRIVATE orvandel_toolkit)
target_include_directories(font_engine_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
