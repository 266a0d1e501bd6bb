# image/qt: the decoders of other picture formats (Qt's image readers, Poppler for PDF pages). Qt
# Gui but no Widgets. The program links it; scrivel-cli loads it as the module "pictures.so".
find_package(Qt6 REQUIRED COMPONENTS Gui)
find_package(PkgConfig REQUIRED)
pkg_check_modules(POPPLER_QT6 REQUIRED IMPORTED_TARGET poppler-qt6)
# A page's own drawing is read through Poppler's core API (image/qt/pdf_drawing.cpp), which has no
# stable interface: it is pinned to the version that file is written against.
pkg_check_modules(POPPLER_CORE QUIET IMPORTED_TARGET poppler=22.12.0)
if(NOT POPPLER_CORE_FOUND OR NOT EXISTS /usr/include/poppler/TextOutputDev.h)
  message(FATAL_ERROR "image/qt/pdf_drawing.cpp needs Poppler 22.12.0's core API (Debian 12: "
                      "libpoppler-dev and libpoppler-private-dev, 22.12.0); a newer Poppler needs that file "
                      "brought up to its API and this pin moved. scripts/deps installs the packages.")
endif()

file(GLOB image_qt_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/image/qt/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/image/qt/*.h)
list(REMOVE_ITEM image_qt_sources ${CMAKE_CURRENT_SOURCE_DIR}/image/qt/picture_module.cpp)
add_library(scrivel_image_qt STATIC ${image_qt_sources})
target_include_directories(scrivel_image_qt PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(scrivel_image_qt PUBLIC scrivel_image Qt6::Gui PRIVATE PkgConfig::POPPLER_QT6 PkgConfig::POPPLER_CORE)
scrivel_warnings(scrivel_image_qt)
scrivel_check_includes(scrivel_image_qt DIR image/qt LAYERS scrivel_image)

# scrivel-cli's decoders: the module "pictures.so" beside it, loaded on first need
# (image/picture_module.h). The static libraries inside it are its own copies, hidden, so that
# nothing of them meets the program's.
set_target_properties(scrivel_image scrivel_framework scrivel_resources PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(scrivel_picture_module MODULE ${CMAKE_CURRENT_SOURCE_DIR}/image/qt/picture_module.cpp)
set_target_properties(scrivel_picture_module PROPERTIES
  OUTPUT_NAME pictures PREFIX "" SUFFIX ".so"
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(scrivel_picture_module PRIVATE scrivel_image_qt -Wl,--exclude-libs,ALL -Wl,--no-undefined)
scrivel_warnings(scrivel_picture_module)
