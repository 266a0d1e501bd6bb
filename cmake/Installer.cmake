# The installer "install" and the distribution folder it installs from.
#
# The installer's logic (installer/*.cpp) is a library of its own, Qt-free like the core; its form
# (installer/qt) builds on the platform layer alone, so the program carries nothing of the
# digitizer. The default build assembles dist/ in the build directory: the eight files the
# installer copies, under their distribution names, with the installer beside them.

file(GLOB installer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/installer/*.cpp)
add_library(scrivel_installer STATIC ${installer_sources})
target_include_directories(scrivel_installer PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
scrivel_warnings(scrivel_installer)
# The logic uses the framework's plain types and tables, headers alone.
scrivel_check_includes(scrivel_installer DIR installer ALLOW platform/framework)
if(NOT SCRIVEL_FUZZ)
  scrivel_link_check(scrivel_installer)
endif()

if(NOT SCRIVEL_GUI OR SCRIVEL_FUZZ)
  return()
endif()

find_package(Qt6 REQUIRED COMPONENTS Widgets)

# The platform layer on its own, for programs other than the digitizer. Its resource tables
# (strings, dialogs, menus) are the ones the program installs at start-up.
file(GLOB installer_platform_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/framework/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/qt/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/platform/qt/*.h)
add_library(scrivel_installer_platform STATIC ${installer_platform_sources})
set_target_properties(scrivel_installer_platform PROPERTIES AUTOMOC ON)
target_include_directories(scrivel_installer_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(scrivel_installer_platform PUBLIC Qt6::Widgets)
scrivel_warnings(scrivel_installer_platform)
# The same guards as the digitizer's platform layers: each folder includes its own and those below,
# and the whole library links with Qt alone.
scrivel_check_includes(scrivel_installer_platform DIR platform/framework NAME scrivel_installer_framework)
scrivel_check_includes(scrivel_installer_platform DIR platform/qt NAME scrivel_installer_qt ALLOW platform/framework)
scrivel_link_check(scrivel_installer_platform)

# The form and the application; main(), which installs the installer's resource tables, is kept
# apart for the tests.
file(GLOB installer_qt_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/installer/qt/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/installer/qt/*.h)
list(REMOVE_ITEM installer_qt_sources ${CMAKE_CURRENT_SOURCE_DIR}/installer/qt/main.cpp)
add_library(scrivel_installer_gui STATIC ${installer_qt_sources})
set_target_properties(scrivel_installer_gui PROPERTIES AUTOMOC ON)
target_link_libraries(scrivel_installer_gui PUBLIC scrivel_installer scrivel_installer_platform Qt6::Widgets)
scrivel_warnings(scrivel_installer_gui)
scrivel_check_includes(scrivel_installer_gui DIR installer/qt LAYERS scrivel_installer scrivel_installer_platform)
scrivel_link_check(scrivel_installer_gui)

set(SCRIVEL_DIST_DIR ${PROJECT_BINARY_DIR}/dist)

# "install" is a name CMake keeps for itself; the program gets it as its file name.
add_executable(scrivel_install ${CMAKE_CURRENT_SOURCE_DIR}/installer/qt/main.cpp)
target_link_libraries(scrivel_install PRIVATE scrivel_installer_gui)
set_target_properties(scrivel_install PROPERTIES OUTPUT_NAME install RUNTIME_OUTPUT_DIRECTORY ${SCRIVEL_DIST_DIR})
scrivel_warnings(scrivel_install)

# The distribution: the digitizer, its help file and grid module, the four documents and the
# program's icon (drawn from the program's own icon picture).
set(dist_documents scrivel.wri readme.txt license.wri register.txt scrivel.png)
set(dist_outputs ${SCRIVEL_DIST_DIR}/scrivel.exe ${SCRIVEL_DIST_DIR}/scrivel.hlp ${SCRIVEL_DIST_DIR}/grid.vbx)
set(dist_copies
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:scrivel> ${SCRIVEL_DIST_DIR}/scrivel.exe
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:scrivel_grid> ${SCRIVEL_DIST_DIR}/grid.vbx
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/scrivel.hlp ${SCRIVEL_DIST_DIR}/scrivel.hlp)
# The help file as the digitizer's build places it (cmake/Gui.cmake).
set(dist_sources ${PROJECT_BINARY_DIR}/scrivel.hlp)
foreach(document IN LISTS dist_documents)
  list(APPEND dist_outputs ${SCRIVEL_DIST_DIR}/${document})
  list(APPEND dist_sources ${CMAKE_CURRENT_SOURCE_DIR}/installer/dist/${document})
  list(APPEND dist_copies
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/installer/dist/${document} ${SCRIVEL_DIST_DIR}/${document})
endforeach()
add_custom_command(OUTPUT ${dist_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SCRIVEL_DIST_DIR}
  ${dist_copies}
  DEPENDS scrivel scrivel_grid scrivel_help $<TARGET_FILE:scrivel> $<TARGET_FILE:scrivel_grid> ${dist_sources}
  COMMENT "Assembling the distribution in dist/")
add_custom_target(scrivel_dist ALL DEPENDS ${dist_outputs} scrivel_install)
