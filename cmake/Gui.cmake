# The Qt layer: added by the window's own CMake file once it exists.
