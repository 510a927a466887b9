# The app's layers, bottom up, as both the desktop and the browser build add them (each folder
# links only to the ones before it; the four screens never link each other).
add_subdirectory(platform)
add_subdirectory(session)
add_subdirectory(store)
add_subdirectory(dialogs)
add_subdirectory(intro)
add_subdirectory(gallery)
add_subdirectory(painting)
add_subdirectory(studio)
add_subdirectory(scenes)
add_subdirectory(app)
