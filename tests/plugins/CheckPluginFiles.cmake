# cmake -DNM=nm -DREADELF=readelf "-DPLUGINS=file|description;..." -P CheckPluginFiles.cmake
# The C and C++ runtimes, and the sanitizer runtimes of a sanitizer build; nothing else.
set(allowedNeeded
    "libstdc\\+\\+\\.so\\.6|libm\\.so\\.6|libgcc_s\\.so\\.1|libc\\.so\\.6|lib(a|ub)san\\.so\\.[0-9]+")
foreach(entry IN LISTS PLUGINS)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 description)

  execute_process(COMMAND ${NM} -D --defined-only ${file} OUTPUT_VARIABLE symbols
                  RESULT_VARIABLE result)
  string(REGEX REPLACE "[0-9a-f]+ [A-Za-z] " "" names "${symbols}")
  string(STRIP "${names}" names)
  if(NOT result EQUAL 0 OR NOT names STREQUAL "Quib_QueryAddon")
    message(FATAL_ERROR "${file} exports more than Quib_QueryAddon:\n${symbols}")
  endif()

  execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic)
  string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
  foreach(library IN LISTS needed)
    if(NOT library MATCHES "\\[(${allowedNeeded})\\]")
      message(FATAL_ERROR "${file} needs ${library} at run time")
    endif()
  endforeach()

  execute_process(COMMAND ${READELF} -p .quib_version ${file} OUTPUT_VARIABLE version)
  if(NOT version MATCHES "FileVersion=1\\.2\\.4\\.0" OR
     NOT version MATCHES "FileDescription=${description}\n")
    message(FATAL_ERROR "${file}: no version 1.2.4.0 / \"${description}\" in .quib_version:\n${version}")
  endif()
endforeach()
