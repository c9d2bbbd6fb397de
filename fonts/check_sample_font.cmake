# Builds the sample font from its source and compares it with the committed file.
execute_process(COMMAND ${TOOL} ${SOURCE} ${BUILT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "build_sample_font failed (${result})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILT} ${COMMITTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "fonts/sample.bmf differs from what fonts/sample_font.txt builds; "
                      "rebuild it with: build_sample_font fonts/sample_font.txt fonts/sample.bmf")
endif()
