// Holds the precompiled header of the libraries without windows.
