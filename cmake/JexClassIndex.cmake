# jex_class_index(target): after each link of the class library, writes its class index
# (lib<target>.classes beside it), with which actors offer its classes without opening it.
# Leak reports of a sanitized build would fail the step: the writer ends right after loading.
# The index names the build of every library the class library links, so the library is linked
# again (and its index written again) when one of them changes.
function(jex_class_index target)
  add_dependencies(${target} jexclassindex)
  set_target_properties(${target} PROPERTIES LINK_DEPENDS_NO_SHARED OFF)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
      $<TARGET_FILE:jexclassindex> ${target}
    COMMENT "Writing the class index of ${target}"
    VERBATIM)
endfunction()
