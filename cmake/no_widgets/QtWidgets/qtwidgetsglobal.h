// Put first on the include path of every library declared QT_FREE (cmake/KinovarTargets.cmake).
// Every QtWidgets header includes this one first, so a widget include there stops the build here.
#error "This library makes no windows: it must not include a QtWidgets header."
