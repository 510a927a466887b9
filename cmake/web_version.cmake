# Writes the service worker of the browser build (cmake -P, after each link): its version is a
# hash of the files it caches, so any change to them makes a new version.
#   -DOUT=<build folder> -DTEMPLATE=<web/sw.js.in>
set(files index.html velurim.js velurim.wasm velurim.data manifest.webmanifest icon-192.png icon-512.png)
set(all "")
foreach(f ${files})
  file(SHA256 ${OUT}/${f} h)
  string(APPEND all "${h}")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 VELURIM_VERSION)
configure_file(${TEMPLATE} ${OUT}/sw.js @ONLY)
