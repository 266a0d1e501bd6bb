# The Qt layer: the program "scrivel", the grid component's module "grid.vbx" beside it, and the
# help file "scrivel.hlp". Everything is placed in the build directory's top level, so the
# program finds its module and help file as an installed copy would.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(X11)

# Qt-layer sources: the qt/ folders (image/qt is a library of its own, cmake/ImageQt.cmake); main()
# is kept apart for the tests.
set(SCRIVEL_GUI_DIRS platform/qt app/qt view/qt document/qt analysis/qt datagrid/qt)
set(SCRIVEL_GUI_SOURCES)
foreach(dir IN LISTS SCRIVEL_GUI_DIRS)
  file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  list(APPEND SCRIVEL_GUI_SOURCES ${dir_sources})
endforeach()
list(REMOVE_ITEM SCRIVEL_GUI_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/app/qt/main.cpp)

add_library(scrivel_gui STATIC ${SCRIVEL_GUI_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/grid/grid_control.h)
set_target_properties(scrivel_gui PROPERTIES AUTOMOC ON)
target_link_libraries(scrivel_gui PUBLIC scrivel_image_qt scrivel_core Qt6::Widgets)
if(X11_FOUND AND X11_Xkb_FOUND)
  # The lock-key panes ask the X server; elsewhere they stay blank.
  target_compile_definitions(scrivel_gui PRIVATE SCRIVEL_HAVE_X11)
  target_link_libraries(scrivel_gui PRIVATE X11::X11)
endif()
scrivel_warnings(scrivel_gui)

add_executable(scrivel ${CMAKE_CURRENT_SOURCE_DIR}/app/qt/main.cpp)
target_link_libraries(scrivel PRIVATE scrivel_gui scrivel_core)
set_target_properties(scrivel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
scrivel_warnings(scrivel)

# The grid component: a loadable module named exactly "grid.vbx".
file(GLOB grid_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/grid/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/grid/*.h)
add_library(scrivel_grid MODULE ${grid_sources})
set_target_properties(scrivel_grid PROPERTIES
  AUTOMOC ON
  OUTPUT_NAME grid PREFIX "" SUFFIX ".vbx"
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(scrivel_grid PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(scrivel_grid PRIVATE Qt6::Widgets)
scrivel_warnings(scrivel_grid)

# The help file: the project's HTML guide under the program's help-file name.
set(SCRIVEL_HELP_FILE ${PROJECT_BINARY_DIR}/scrivel.hlp)
add_custom_command(OUTPUT ${SCRIVEL_HELP_FILE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/app/help/scrivel.html ${SCRIVEL_HELP_FILE}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/help/scrivel.html
  COMMENT "Copying the help file")
add_custom_target(scrivel_help ALL DEPENDS ${SCRIVEL_HELP_FILE})
add_dependencies(scrivel scrivel_grid scrivel_help)
