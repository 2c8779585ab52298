// Linked into the programs of a sanitizer build only. Libraries that a program loads at run time
// (the graphics driver SDL loads for a window's renderer) are never unloaded again, so that the
// leak check at exit can still name them and the suppression file (lsan.supp) can match them; once
// unloaded their frames show as "<unknown module>", which nothing can match. A program of ours
// never unloads a library for any other reason.
extern "C" int dlclose(void*) { return 0; }
