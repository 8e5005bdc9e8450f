# The program for the browser (make web): ratolin.js and ratolin.wasm with the
# page, the data files, the licences and the source, all in RATOLIN_WEB_DIR.
set(RATOLIN_WEB_DIR ${PROJECT_BINARY_DIR}/page CACHE PATH "Where the web page is put together")

set_target_properties(ratolin PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${RATOLIN_WEB_DIR})
target_link_options(ratolin PRIVATE
  # The blocking key reads, delays and tones give the browser its turn.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE -sEXPORT_NAME=createRatolin -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH -sFORCE_FILESYSTEM
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency)

set(page_files index.html ratolin-page.js keybar.js reports.js sw.js manifest.webmanifest)
set(page_outputs)
foreach(f ${page_files})
  list(APPEND page_outputs ${RATOLIN_WEB_DIR}/${f})
  add_custom_command(OUTPUT ${RATOLIN_WEB_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/${f} ${RATOLIN_WEB_DIR}/${f}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${f} VERBATIM)
endforeach()
# The data files, and those the page fetches only in English (?lang=en).
foreach(f logo.wmg info.nfo help.nfo latin2.fnt logo.en.wmg info.en.nfo help.en.nfo locale/en/LC_MESSAGES/ratolin.mo)
  list(APPEND page_outputs ${RATOLIN_WEB_DIR}/${f})
  get_filename_component(dir ${RATOLIN_WEB_DIR}/${f} DIRECTORY)
  add_custom_command(OUTPUT ${RATOLIN_WEB_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/${f} ${RATOLIN_WEB_DIR}/${f}
    DEPENDS ratolin_data ${PROJECT_BINARY_DIR}/${f} VERBATIM)
endforeach()
# The app's icons: the first letter of the program's own logo, as the VGA draws it.
foreach(size 192 512)
  list(APPEND page_outputs ${RATOLIN_WEB_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${RATOLIN_WEB_DIR}/icon-${size}.png
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tools/wmg2png.py ${PROJECT_BINARY_DIR}/logo.wmg
            ${PROJECT_BINARY_DIR}/latin2.fnt ${RATOLIN_WEB_DIR}/icon-${size}.png ${size}
    DEPENDS ratolin_data ${PROJECT_BINARY_DIR}/logo.wmg ${PROJECT_BINARY_DIR}/latin2.fnt
            ${PROJECT_SOURCE_DIR}/tools/wmg2png.py VERBATIM)
endforeach()
list(APPEND page_outputs ${RATOLIN_WEB_DIR}/LICENSE.txt ${RATOLIN_WEB_DIR}/latin2.fnt.LICENSE.txt)
add_custom_command(OUTPUT ${RATOLIN_WEB_DIR}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE ${RATOLIN_WEB_DIR}/LICENSE.txt
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE VERBATIM)
add_custom_command(OUTPUT ${RATOLIN_WEB_DIR}/latin2.fnt.LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/data/latin2.fnt.LICENSE ${RATOLIN_WEB_DIR}/latin2.fnt.LICENSE.txt
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/latin2.fnt.LICENSE VERBATIM)
add_custom_target(ratolin_page ALL DEPENDS ${page_outputs})

# The source the page links to: the committed tree, as it was built.
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/.git)
  add_custom_target(ratolin_source ALL
    COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_CURRENT_SOURCE_DIR} archive --format=tar.gz --prefix=ratolin/
            -o ${RATOLIN_WEB_DIR}/ratolin-source.tar.gz HEAD
    BYPRODUCTS ${RATOLIN_WEB_DIR}/ratolin-source.tar.gz VERBATIM)
endif()

# The workshop page (dilna/): its own address beside the program's, over
# ratolin-calc in WebAssembly, so its numbers are ratolin-calc's.
set(RATOLIN_DILNA_DIR ${RATOLIN_WEB_DIR}/dilna)
add_executable(ratolin-engine src/cli/web/main.cpp)
target_link_libraries(ratolin-engine PRIVATE ratolin_cli)
set_target_properties(ratolin-engine PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${RATOLIN_DILNA_DIR})
target_link_options(ratolin-engine PRIVATE
  -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createEngine -sENVIRONMENT=web,worker --no-entry
  -sALLOW_MEMORY_GROWTH -sFILESYSTEM=0
  -sEXPORTED_FUNCTIONS=_malloc,_free -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8)
set(dilna_files index.html style.css app.js engine.js request.js results.js picture.js teeth.js actions.js texts.js
                manifest.webmanifest icon.svg)
set(dilna_copied ${dilna_files})
list(REMOVE_ITEM dilna_copied index.html)
set(dilna_outputs ${RATOLIN_DILNA_DIR}/index.html)
add_custom_command(OUTPUT ${RATOLIN_DILNA_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -DTEXTS=${CMAKE_CURRENT_SOURCE_DIR}/web/dilna/texts.js
          -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/dilna/index.html -DOUT=${RATOLIN_DILNA_DIR}/index.html
          -P ${CMAKE_CURRENT_SOURCE_DIR}/web/dilna/texts.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/dilna/index.html ${CMAKE_CURRENT_SOURCE_DIR}/web/dilna/texts.js
          ${CMAKE_CURRENT_SOURCE_DIR}/web/dilna/texts.cmake VERBATIM)
foreach(f ${dilna_copied})
  list(APPEND dilna_outputs ${RATOLIN_DILNA_DIR}/${f})
  add_custom_command(OUTPUT ${RATOLIN_DILNA_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/dilna/${f} ${RATOLIN_DILNA_DIR}/${f}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/dilna/${f} VERBATIM)
endforeach()
# The catalogues the engine speaks from, kept with the page for its offline copy.
foreach(lang ${RATOLIN_LANGUAGES})
  list(APPEND dilna_outputs ${RATOLIN_DILNA_DIR}/ratolin.${lang}.mo)
  list(APPEND dilna_catalogues ratolin.${lang}.mo)
  add_custom_command(OUTPUT ${RATOLIN_DILNA_DIR}/ratolin.${lang}.mo
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/locale/${lang}/LC_MESSAGES/ratolin.mo
            ${RATOLIN_DILNA_DIR}/ratolin.${lang}.mo
    DEPENDS ratolin_data ${PROJECT_BINARY_DIR}/locale/${lang}/LC_MESSAGES/ratolin.mo VERBATIM)
endforeach()
# The service worker last: its version is made of every file it keeps.
set(dilna_kept ${dilna_files} ${dilna_catalogues} ratolin-engine.js ratolin-engine.wasm)
add_custom_command(OUTPUT ${RATOLIN_DILNA_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DDIR=${RATOLIN_DILNA_DIR} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/dilna/sw.js.in
          "-DFILES=${dilna_kept}" -P ${CMAKE_CURRENT_SOURCE_DIR}/web/dilna/stamp.cmake
  DEPENDS ${dilna_outputs} ratolin-engine ${CMAKE_CURRENT_SOURCE_DIR}/web/dilna/sw.js.in
          ${CMAKE_CURRENT_SOURCE_DIR}/web/dilna/stamp.cmake VERBATIM)
add_custom_target(ratolin_dilna ALL DEPENDS ${dilna_outputs} ${RATOLIN_DILNA_DIR}/sw.js)
