# One static library per layer: the sources of one folder (not its qt/ subfolder), linked to the
# layers it may use and to nothing else. Two guards hold the layers apart, both part of the build:
# - the include check: before a layer compiles, every header of the tree that a source of its
#   folder includes (quoted or in angle brackets) must be its own or one of a layer it links, or the
#   build stops there, naming file, line and include (scrivel_check_includes below);
# - the link check: scrivel_layer_checks() adds, per layer, a program that links every object of
#   the layer with its declared layers only, so a call into a layer above (or beside) it is an
#   undefined symbol there, and the build fails.
set(SCRIVEL_CORE_LAYERS "" CACHE INTERNAL "")
set(SCRIVEL_QT_LAYERS "" CACHE INTERNAL "")

# The include checker, built for the machine that builds.
add_executable(scrivel_check_layer_includes ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cpp)
scrivel_warnings(scrivel_check_layer_includes)

# scrivel_check_includes(target DIR folder [NAME name] [LAYERS target...] [ALLOW folder...]
#                        [HEADERS header...])
# Makes `target` wait for the check of every .cpp and .h of `folder`: what they include from the
# tree must lie in `folder`, in the folders of the LAYERS (and of the layers those may include), in
# an ALLOW folder, or be one of HEADERS. A folder means its own files, never its subfolders (image
# is not image/qt). The folders `target` may include are kept with it for the layers above.
function(scrivel_check_includes target)
  cmake_parse_arguments(PARSE_ARGV 1 C "" "DIR;NAME" "LAYERS;ALLOW;HEADERS")
  if(NOT C_NAME)
    set(C_NAME ${target})
  endif()
  set(folders ${C_DIR} ${C_ALLOW})
  foreach(layer IN LISTS C_LAYERS)
    if(TARGET ${layer})
      get_target_property(layer_folders ${layer} SCRIVEL_INCLUDE_FOLDERS)
      if(layer_folders)
        list(APPEND folders ${layer_folders})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_target_properties(${target} PROPERTIES SCRIVEL_INCLUDE_FOLDERS "${folders}")

  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${C_DIR}/*.cpp ${PROJECT_SOURCE_DIR}/${C_DIR}/*.h)
  set(rules "root ${PROJECT_SOURCE_DIR}\nfolder ${C_DIR}\n")
  foreach(folder IN LISTS folders)
    string(APPEND rules "allow ${folder}\n")
  endforeach()
  foreach(header IN LISTS C_HEADERS)
    string(APPEND rules "header ${header}\n")
  endforeach()
  foreach(file IN LISTS files)
    string(APPEND rules "file ${file}\n")
  endforeach()
  set(dir ${PROJECT_BINARY_DIR}/layer_includes)
  # Rewritten only when it changes, so that a new configure does not rerun every check.
  file(WRITE ${dir}/${C_NAME}.rules.new "${rules}")
  file(COPY_FILE ${dir}/${C_NAME}.rules.new ${dir}/${C_NAME}.rules ONLY_IF_DIFFERENT)
  add_custom_command(OUTPUT ${dir}/${C_NAME}.ok
    COMMAND scrivel_check_layer_includes ${dir}/${C_NAME}.rules ${dir}/${C_NAME}.ok
    DEPENDS scrivel_check_layer_includes ${dir}/${C_NAME}.rules ${files}
    COMMENT "Checking the includes of ${C_DIR}/"
    VERBATIM)
  add_custom_target(${C_NAME}_includes DEPENDS ${dir}/${C_NAME}.ok)
  add_dependencies(${target} ${C_NAME}_includes)
endfunction()

# scrivel_layer(name DIR folder [QT] [OPTIONAL] [DEPS layer...] [HEADERS header...])
# QT layers link Qt Widgets and run moc; OPTIONAL ones are skipped while their folder has no sources.
# The layer may include the headers of its DEPS, and the HEADERS of folders it does not link.
function(scrivel_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 L "QT;OPTIONAL" "DIR" "DEPS;HEADERS")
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
  scrivel_check_includes(${name} DIR ${L_DIR} LAYERS ${deps} HEADERS ${L_HEADERS})
  if(L_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
    set(SCRIVEL_QT_LAYERS ${SCRIVEL_QT_LAYERS} ${name} CACHE INTERNAL "")
  else()
    set(SCRIVEL_CORE_LAYERS ${SCRIVEL_CORE_LAYERS} ${name} CACHE INTERNAL "")
  endif()
endfunction()

# scrivel_link_check(library [LINK item...]): a program that links every object of `library`, then
# `library` again for its own dependencies, and the LINK items besides.
function(scrivel_link_check library)
  cmake_parse_arguments(PARSE_ARGV 1 K "" "" "LINK")
  set(main ${PROJECT_BINARY_DIR}/layer_check_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  add_executable(${library}_link_check ${main})
  target_link_libraries(${library}_link_check PRIVATE
    -Wl,--whole-archive $<TARGET_FILE:${library}> -Wl,--no-whole-archive ${library} ${K_LINK})
endfunction()

# The layers among the libraries `target` links, directly.
function(scrivel_linked_layers target out)
  get_target_property(direct ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  set(layers)
  foreach(item IN LISTS direct interface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST SCRIVEL_CORE_LAYERS OR item IN_LIST SCRIVEL_QT_LAYERS)
      list(APPEND layers ${item})
    endif()
  endforeach()
  set(${out} ${layers} PARENT_SCOPE)
endfunction()

# Stops the configure when a layer reaches itself through the libraries it links: with a cycle each
# side may call the other, and every link check still links.
function(scrivel_check_layer_cycles)
  set(all ${SCRIVEL_CORE_LAYERS} ${SCRIVEL_QT_LAYERS})
  foreach(layer IN LISTS all)
    set(frontier ${layer})
    set(visited ${layer})
    set(path_${layer} ${layer})
    while(frontier)
      list(POP_FRONT frontier node)
      scrivel_linked_layers(${node} next)
      foreach(linked IN LISTS next)
        if(linked STREQUAL layer)
          message(FATAL_ERROR "a library cycle among the layers: ${path_${node}} -> ${layer}")
        endif()
        if(NOT linked IN_LIST visited)
          list(APPEND visited ${linked})
          list(APPEND frontier ${linked})
          set(path_${linked} "${path_${node}} -> ${linked}")
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()

# The link check of every layer made so far, after the check that no two of them link each other.
function(scrivel_layer_checks)
  scrivel_check_layer_cycles()
  foreach(layer IN LISTS SCRIVEL_CORE_LAYERS SCRIVEL_QT_LAYERS)
    scrivel_link_check(${layer})
  endforeach()
endfunction()
