# Copies the page's GIF and PNG writers from node_modules (MODULES) into the
# page's lib/ folder (LIB): their JavaScript as the browser loads it and
# their licences, without the type declarations and source maps.
foreach(package omggif fast-png fflate iobuffer)
  file(REMOVE_RECURSE ${LIB}/${package})
endforeach()
file(COPY ${MODULES}/omggif/omggif.js DESTINATION ${LIB})
file(COPY ${MODULES}/fast-png/lib/ ${MODULES}/fast-png/LICENSE DESTINATION ${LIB}/fast-png FILES_MATCHING PATTERN "*.js" PATTERN "LICENSE")
file(COPY ${MODULES}/fflate/esm/browser.js ${MODULES}/fflate/LICENSE DESTINATION ${LIB}/fflate)
file(COPY ${MODULES}/iobuffer/lib/ ${MODULES}/iobuffer/LICENSE DESTINATION ${LIB}/iobuffer FILES_MATCHING PATTERN "*.js" PATTERN "LICENSE")
