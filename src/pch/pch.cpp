// Holds the shared precompiled header; every library reuses it.
