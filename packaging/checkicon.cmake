# Installs the desktop files into PREFIX and checks that the icon the desktop
# entry ENTRY names is found where an icon theme looks for it.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                        --component desktop
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "install failed: ${installed}")
endif()
file(STRINGS ${ENTRY} icon_line REGEX "^Icon=")
string(REPLACE "Icon=" "" icon "${icon_line}")
file(GLOB found ${PREFIX}/share/icons/hicolor/*/apps/${icon}.svg
                ${PREFIX}/share/icons/hicolor/*/apps/${icon}.png)
if(NOT found)
    message(FATAL_ERROR "no hicolor icon '${icon}' below ${PREFIX}/share/icons")
endif()
