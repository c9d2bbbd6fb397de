# Warnings for our own targets only, so that they stay off for code that includes us.
function(bmf_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  if(BMF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Qt's moc for a target that uses Qt's signals or Qt Test's cases; the others get no moc step.
function(bmf_use_moc target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

# bmf_add_test(name source... [OWN_MAIN] LIBS lib...): a GoogleTest executable whose cases
# CTest sees. OWN_MAIN: one of the sources has main(), in place of GoogleTest's.
function(bmf_add_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main ${ARG_LIBS})
  endif()
  bmf_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# bmf_add_qt_test(name source... LIBS lib...): a Qt Test executable run headless, one CTest
# test per executable (Qt Test runs its own cases), with settings of its own in the build
# folder, so that neither the user's settings nor another test's reach it. Labelled
# `window`. When BMF_OTHER_FONTS_CONF names a fontconfig file, the executable runs a second
# time, as `name_other_fonts`, with only that file's fonts, so that a layout that holds
# for the machine's fonts alone fails in the test run and not on a user's machine.
function(bmf_add_qt_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  bmf_warnings(${name})
  bmf_use_moc(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS window ENVIRONMENT
                        "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}-settings")
  if(BMF_OTHER_FONTS_CONF)
    set(other ${name}_other_fonts)
    add_test(NAME ${other} COMMAND ${name})
    set_tests_properties(
      ${other}
      PROPERTIES LABELS "window;other_fonts" ENVIRONMENT
                 "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${other}-settings;\
FONTCONFIG_FILE=${BMF_OTHER_FONTS_CONF};XDG_CACHE_HOME=${CMAKE_CURRENT_BINARY_DIR}/${other}-cache")
  endif()
endfunction()
