// Holds the precompiled header shared by the test executables of logic (widget-free).
