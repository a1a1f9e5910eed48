# Core libraries are registered here so that the top level can prove that none
# of them links Qt: the core must stay testable without a display.
set_property(GLOBAL PROPERTY TOPICRAFT_CORE_TARGETS "")

function(topicraft_core_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY TOPICRAFT_CORE_TARGETS ${name})
endfunction()

function(topicraft_check_core_has_no_qt)
    get_property(targets GLOBAL PROPERTY TOPICRAFT_CORE_TARGETS)
    foreach(t IN LISTS targets)
        get_target_property(libs ${t} LINK_LIBRARIES)
        if(libs)
            foreach(l IN LISTS libs)
                if(l MATCHES "^Qt[0-9]*::")
                    message(FATAL_ERROR "core target ${t} must not link ${l}")
                endif()
            endforeach()
        endif()
    endforeach()
endfunction()

# One line per test program: sources and the libraries it needs.
function(topicraft_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} topicraft_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "TOPICRAFT_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
