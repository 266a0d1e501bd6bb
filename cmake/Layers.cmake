# One static library per layer: the sources of one folder (not its qt/ subfolder), linked to the
# layers it may use and to nothing else. scrivel_layer_checks() adds, per layer, a program that
# links every object of the layer with its declared layers only: a call into a layer above (or
# beside) it is an undefined symbol there, and the build fails.
set(SCRIVEL_CORE_LAYERS "" CACHE INTERNAL "")
set(SCRIVEL_QT_LAYERS "" CACHE INTERNAL "")

# scrivel_layer(name DIR folder [QT] [OPTIONAL] [DEPS layer...])
# QT layers link Qt Widgets and run moc; OPTIONAL ones are skipped while their folder has no sources.
function(scrivel_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "QT;OPTIONAL" "DIR" "DEPS")
  set(patterns ${PROJECT_SOURCE_DIR}/${L_DIR}/*.cpp)
  if(L_QT)
    list(APPEND patterns ${PROJECT_SOURCE_DIR}/${L_DIR}/*.h)
  endif()
  set(sources)
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${L_DIR})
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  endif()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    if(L_OPTIONAL)
      return()
    endif()
    message(FATAL_ERROR "layer ${name}: no sources in ${L_DIR}")
  endif()
  # A layer that is optional and absent is left out of its dependants.
  set(deps)
  foreach(dep IN LISTS L_DEPS)
    if(TARGET ${dep})
      list(APPEND deps ${dep})
    elseif(NOT dep MATCHES "^scrivel_")
      list(APPEND deps ${dep})
    endif()
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${deps})
  scrivel_warnings(${name})
  if(L_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    set(SCRIVEL_QT_LAYERS ${SCRIVEL_QT_LAYERS} ${name} CACHE INTERNAL "")
  else()
    set(SCRIVEL_CORE_LAYERS ${SCRIVEL_CORE_LAYERS} ${name} CACHE INTERNAL "")
  endif()
endfunction()

# The link check of every layer made so far.
function(scrivel_layer_checks)
  file(WRITE ${PROJECT_BINARY_DIR}/layer_check_main.cpp "int main() { return 0; }\n")
  foreach(layer IN LISTS SCRIVEL_CORE_LAYERS SCRIVEL_QT_LAYERS)
    add_executable(${layer}_link_check ${PROJECT_BINARY_DIR}/layer_check_main.cpp)
    # Every object of the layer, then the layer again for its own dependencies.
    target_link_libraries(${layer}_link_check PRIVATE
      -Wl,--whole-archive $<TARGET_FILE:${layer}> -Wl,--no-whole-archive ${layer})
  endforeach()
endfunction()
