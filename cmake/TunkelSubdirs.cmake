# tunkel_add_subdirectories(): adds every subfolder of the current source folder that has a
# CMakeLists.txt, so a new backend, tool, test area or benchmark joins the build by having one.
# They come in name order (file(GLOB) sorts): a folder may test for the targets of those whose
# names sort before its own.
function(tunkel_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
