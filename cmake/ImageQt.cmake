# image/qt: the decoders of other picture formats (Qt's image readers, Poppler for PDF pages). Qt
# Gui but no Widgets, so that scrivel-cli links it as well as the program.
find_package(Qt6 REQUIRED COMPONENTS Gui)
find_package(PkgConfig REQUIRED)
pkg_check_modules(POPPLER_QT6 REQUIRED IMPORTED_TARGET poppler-qt6)

file(GLOB image_qt_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/image/qt/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/image/qt/*.h)
add_library(scrivel_image_qt STATIC ${image_qt_sources})
target_include_directories(scrivel_image_qt PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(scrivel_image_qt PUBLIC scrivel_image Qt6::Gui PRIVATE PkgConfig::POPPLER_QT6)
scrivel_warnings(scrivel_image_qt)
