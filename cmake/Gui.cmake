# The Qt layer: the program "scrivel", the grid component's module "grid.vbx" beside it, and the
# help file "scrivel.hlp". Everything is placed in the build directory's top level, so the
# program finds its module and help file as an installed copy would.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(X11)

# The qt/ folders, one library each, above the core layer of the same folder.
scrivel_layer(scrivel_qt DIR platform/qt QT DEPS scrivel_framework)
if(X11_FOUND AND X11_Xkb_FOUND)
  # The lock-key panes ask the X server; elsewhere they stay blank.
  target_compile_definitions(scrivel_qt PRIVATE SCRIVEL_HAVE_X11)
  target_link_libraries(scrivel_qt PRIVATE X11::X11)
endif()
# image/qt (scrivel_image_qt) links Qt Gui only, for scrivel-cli as well: cmake/ImageQt.cmake.
scrivel_layer(scrivel_analysis_qt DIR analysis/qt QT DEPS scrivel_analysis scrivel_resources scrivel_qt)
scrivel_layer(scrivel_document_qt DIR document/qt QT DEPS scrivel_document scrivel_qt)
scrivel_layer(scrivel_view_qt DIR view/qt QT DEPS scrivel_view_core scrivel_document_qt scrivel_image_qt scrivel_qt scrivel_ocr)
scrivel_layer(scrivel_datagrid_qt DIR datagrid/qt QT OPTIONAL
              DEPS scrivel_datagrid_core scrivel_document_qt scrivel_qt)
# The application object and the main frame; main() is kept apart for the tests.
scrivel_layer(scrivel_app DIR app/qt QT
              DEPS scrivel_view_qt scrivel_datagrid_qt scrivel_document_qt scrivel_analysis_qt scrivel_image_qt scrivel_qt)

# The whole window layer, for the program and the GUI tests.
add_library(scrivel_gui INTERFACE)
target_link_libraries(scrivel_gui INTERFACE ${SCRIVEL_QT_LAYERS} scrivel_core)

add_executable(scrivel ${CMAKE_CURRENT_SOURCE_DIR}/app/qt/main.cpp)
target_link_libraries(scrivel PRIVATE scrivel_app)
set_target_properties(scrivel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
scrivel_warnings(scrivel)

# The grid component: a loadable module named exactly "grid.vbx". It shares with the program only
# the control interface of the platform layer (a header), so either can be rebuilt alone.
file(GLOB grid_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/grid/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/grid/*.h)
add_library(scrivel_grid MODULE ${grid_sources} ${CMAKE_CURRENT_SOURCE_DIR}/platform/qt/grid_control.h)
set_target_properties(scrivel_grid PROPERTIES
  AUTOMOC ON
  OUTPUT_NAME grid PREFIX "" SUFFIX ".vbx"
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(scrivel_grid PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(scrivel_grid PRIVATE Qt6::Widgets)
scrivel_warnings(scrivel_grid)
scrivel_check_includes(scrivel_grid DIR grid HEADERS platform/framework/scroll_codes.h platform/qt/grid_control.h)

# The help file: the project's HTML guide under the program's help-file name.
set(SCRIVEL_HELP_FILE ${PROJECT_BINARY_DIR}/scrivel.hlp)
add_custom_command(OUTPUT ${SCRIVEL_HELP_FILE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/resources/help/scrivel.html ${SCRIVEL_HELP_FILE}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/help/scrivel.html
  COMMENT "Copying the help file")
add_custom_target(scrivel_help ALL DEPENDS ${SCRIVEL_HELP_FILE})
add_dependencies(scrivel scrivel_grid scrivel_help)

# Window timings for bench/peers/run_window: a program on the window's libraries, not a test.
if(SCRIVEL_BENCH)
  find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
  add_executable(scrivel_window_timing ${CMAKE_CURRENT_SOURCE_DIR}/bench/window/window_timing.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui/support/gui_support.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui/support/view_support.cpp)
  set_target_properties(scrivel_window_timing PROPERTIES AUTOMOC ON)
  target_link_libraries(scrivel_window_timing PRIVATE scrivel_gui scrivel_test_support Qt6::Test)
  target_include_directories(scrivel_window_timing PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/gui)
  target_compile_definitions(scrivel_window_timing PRIVATE SCRIVEL_BUILD_DIR="${PROJECT_BINARY_DIR}"
                             SCRIVEL_CORPUS_DIR="${SCRIVEL_CORPUS_DIR}")
  add_dependencies(scrivel_window_timing scrivel_grid scrivel_help)
  scrivel_warnings(scrivel_window_timing)
endif()
